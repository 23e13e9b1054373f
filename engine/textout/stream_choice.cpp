/*
 * Posts reading entries for choice menus and dialogs: a menu's opening and pick, the item in
 * focus, a dialog's caption and its focused control. The entry in the shared state is refilled for
 * each post, and the remembered focus values keep an unchanged focus from being posted again on
 * repeated calls. Menu openings and picks go out for the stream or the voice; focus and dialog
 * entries need the voice.
 */
#include "engine/textout/stream_choice.h"

#include <cstring>

#include "platform/dialog_panel.h"
#include "platform/reading.h"

namespace q {
namespace {

void fill_items(ReadingEntry& e, const ChoiceItems& items, uint8_t count) {
    e.item_count = count < kReadingItems ? count : uint8_t(kReadingItems);
    for (int i = 0; i < kReadingItems; ++i) {
        auto& dst = e.items[size_t(i)];
        if (i < e.item_count) {
            // Copies the whole buffer and then ends it by force, so an item without a terminator
            // stays bounded; each source item must be at least as long as the destination.
            std::memcpy(dst.data(), items[size_t(i)].data(), dst.size());
            dst.back() = '\0';
        } else {
            // Empties the slots past the count, where an earlier menu's items may remain.
            dst[0] = '\0';
        }
    }
}

void fill_menu_entry(ReadingEntry& e, ReadingKind kind, uint16_t scenario, const ChoiceItems& items, uint8_t count,
                     uint8_t picked) {
    e.kind = kind;
    e.utf8 = false;
    e.skipped = false;
    e.scenario = scenario;
    e.message = 0;
    e.speaker_size = 0;
    e.text_size = 0;
    fill_items(e, items, count);
    e.picked = picked;
}

// A text of the engine's own (UTF-8) for the voice.
void fill_words(ReadingEntry& e, ReadingKind kind, const char* text, size_t n) {
    e.kind = kind;
    e.utf8 = true;
    e.skipped = false;
    e.scenario = e.message = 0;
    e.speaker_size = 0;
    e.item_count = 0;
    e.picked = kReadingNoItem;
    if (n > e.text.size()) n = e.text.size();
    std::memcpy(e.text.data(), text, n);
    e.text_size = uint16_t(n);
}

bool any_on(const TextOutState& t) { return t.stream || t.voice; }

// Appends words to the entry's text when they fit whole.
void append_words(ReadingEntry& e, const char* text, size_t n) {
    if (e.text_size + n > e.text.size()) return;
    std::memcpy(e.text.data() + e.text_size, text, n);
    e.text_size = uint16_t(e.text_size + n);
}

// A dialog without tabs is a question or a message: its texts are said with
// its caption. The option dialog's labels are many; its caption is enough.
void add_dialog_texts(ReadingEntry& e, const DialogPanel& panel) {
    for (int i = 0; i < panel.count; ++i)
        if (panel.controls[size_t(i)].kind == PanelKind::Tab) return;
    static constexpr char kPause[] = "、";
    for (int i = 0; i < panel.count; ++i) {
        const PanelControl& c = panel.controls[size_t(i)];
        if (c.kind != PanelKind::Static || !c.visible || c.text.empty()) continue;
        append_words(e, kPause, sizeof kPause - 1);
        append_words(e, c.text.data(), c.text.size());
    }
}

}  // namespace

void stream_choice_open(TextOutState& t, Reading* out, uint16_t scenario, const ChoiceItems& items, uint8_t count) {
    // Reset before the early return, so the first focus in the new menu counts as a change.
    t.focus_item = kReadingNoItem;
    if (!out || !any_on(t)) return;
    fill_menu_entry(t.out, ReadingKind::Choice, scenario, items, count, kReadingNoItem);
    out->post(t.out);
    ++t.choices;
}

void stream_choice_pick(TextOutState& t, Reading* out, uint16_t scenario, const ChoiceItems& items, uint8_t count,
                        uint8_t picked) {
    t.focus_item = kReadingNoItem;
    if (!out || !any_on(t)) return;
    fill_menu_entry(t.out, ReadingKind::Pick, scenario, items, count, picked);
    out->post(t.out);
    ++t.picks;
}

void stream_choice_focus(TextOutState& t, Reading* out, const ChoiceItems& items, uint8_t count, uint8_t item) {
    if (item == t.focus_item) return;
    // Remembered even while the voice is off, so turning it on does not announce the item until
    // the focus changes.
    t.focus_item = item;
    if (!out || !t.voice || item >= count || item >= kReadingItems) return;
    const auto& text = items[size_t(item)];
    // Bounded by the buffer size, as an item may fill its buffer without a terminator.
    fill_words(t.out, ReadingKind::Focus, text.data(), strnlen(text.data(), text.size()));
    // fill_words marks the text as UTF-8; menu items are not sent as such, so the mark is taken
    // back before posting.
    t.out.utf8 = false;
    out->post(t.out);
}

void stream_dialog(TextOutState& t, Reading* out, const DialogPanel* panel) {
    // Both comparisons need the state left by the previous call, so they come before it is
    // overwritten.
    const bool opened = panel && !t.dialog_open;
    const int32_t focus = panel ? panel->focus : -1;
    const bool moved = panel && focus != t.dialog_focus;
    // Updated even when nothing is said: a dialog opened while the voice is off does not get its
    // caption later, just its focus changes.
    t.dialog_open = panel != nullptr;
    t.dialog_focus = focus;
    if (!out || !t.voice || !panel) return;
    if (opened) {
        fill_words(t.out, ReadingKind::Caption, panel->caption.data(), panel->caption.size());
        add_dialog_texts(t.out, *panel);
        out->post(t.out);
    }
    // An opening names the focused control too, after the caption; a focus of -1 names none.
    if ((opened || moved) && focus >= 0 && focus < panel->count) {
        const std::string& text = panel->controls[size_t(focus)].text;
        fill_words(t.out, ReadingKind::Focus, text.data(), text.size());
        out->post(t.out);
    }
}

}  // namespace q
