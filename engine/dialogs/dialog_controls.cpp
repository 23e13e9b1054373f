/*
 * Fills and searches the fixed-size control table of a dialog panel, and reads typed words against
 * it. A panel is emptied by reset_panel and then filled by add_control; the indices this returns
 * are the ones the searches give back, and entries at or past count are leftovers to ignore.
 */
#include "engine/dialogs/dialog_controls.h"

#include <utility>

namespace q {

void reset_panel(DialogPanel& panel, std::string_view name, std::string caption, int width, int height) {
    panel.name.assign(name);
    panel.caption = std::move(caption);
    panel.width = width;
    panel.height = height;
    panel.modal = false;
    panel.centre_on_desktop = false;
    panel.count = 0;
    panel.focus = -1;
    panel.choices.clear();
    // Counts on and is not set back, so a rebuilt panel differs in revision from the one before
    // even when its contents are equal.
    ++panel.revision;
}

int add_control(DialogPanel& panel, const PanelControl& control) {
    if (panel.count >= int(panel.controls.size())) return -1;
    panel.controls[size_t(panel.count)] = control;
    return panel.count++;
}

int find_control(const DialogPanel& panel, std::string_view text) {
    for (int i = 0; i < panel.count; ++i) {
        const PanelControl& c = panel.controls[size_t(i)];
        if (c.visible && c.text == text) return i;
    }
    return -1;
}

int find_control_id(const DialogPanel& panel, int id) {
    for (int i = 0; i < panel.count; ++i)
        if (panel.controls[size_t(i)].id == id) return i;
    return -1;
}

bool control_acts(const PanelControl& control) {
    switch (control.kind) {
        case PanelKind::Static:
        case PanelKind::Group:
        case PanelKind::Picture: return false;
        default: return true;
    }
}

bool resolve_control_words(const DialogPanel& panel, std::string_view words, int& index, std::string& value) {
    index = -1;
    size_t best = 0;
    for (int i = 0; i < panel.count; ++i) {
        const PanelControl& c = panel.controls[size_t(i)];
        if (!c.visible || c.text.empty() || c.text.size() < best) continue;
        if (words.size() < c.text.size() || words.compare(0, c.text.size(), c.text) != 0) continue;
        // With controls "Text" and "Text Speed", the words "Text Speed 5" match both and the
        // longer wins, leaving the value 5; "Texts" matches neither, as no blank follows the name.
        if (words.size() > c.text.size() && words[c.text.size()] != ' ') continue;
        if (c.text.size() == best && index >= 0 && (control_acts(panel.controls[size_t(index)]) || !control_acts(c)))
            continue;  // the first of equal texts that acts
        index = i;
        best = c.text.size();
    }
    // On failure index is -1 and value keeps what the caller had in it.
    if (index < 0) return false;
    value.clear();
    if (words.size() > best) {
        std::string_view rest = words.substr(best);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        value.assign(rest);
    }
    return true;
}

long long parse_edit_number(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long v = 0;
    bool any = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        any = true;
        // Digits are still read but no longer added once v reaches 1000000000000, so v stays at
        // most 9999999999999 and cannot overflow.
        if (v < 1000000000000LL) v = v * 10 + (text[i] - '0');
    }
    if (!any) return 0;
    return negative ? -v : v;
}

}  // namespace q
