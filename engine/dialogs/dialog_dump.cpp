/*
 * Writes the open dialog into the JSON dump without changing the dialog state. The controls become
 * an object keyed by their text, with control_value choosing the JSON type by kind, so hidden and
 * textless controls do not appear. With no dialog open, "dialog" is null and "option_tab" is not
 * written.
 */
#include "engine/dialogs/dialog_dump.h"

#include <nlohmann/json.hpp>

#include "engine/dialogs/dialog_controls.h"
#include "engine/dialogs/dialog_state.h"

namespace q {
namespace {

nlohmann::json control_value(const DialogPanel& panel, const PanelControl& c) {
    switch (c.kind) {
        case PanelKind::Radio:
        case PanelKind::Tab: return c.value != 0;
        case PanelKind::Slider: return c.value;
        case PanelKind::Edit: return c.text_value;
        case PanelKind::Combo:
            // The value is an index into the panel's choices; one outside them, such as -1, gives
            // null instead of a read past the list.
            if (c.value >= 0 && size_t(c.value) < panel.choices.size()) return panel.choices[size_t(c.value)];
            return nullptr;
        case PanelKind::Picture:
        case PanelKind::PictureButton: return c.value ? "loaded" : "placeholder";
        default: return nullptr;
    }
}

}  // namespace

void dump_dialog_state(const DialogState& d, nlohmann::json& out) {
    out["title_returns"] = d.title_returns;
    if (d.open == DialogName::None) {
        out["dialog"] = nullptr;
        return;
    }
    const DialogPanel& p = d.panel;
    nlohmann::json controls = nlohmann::json::object();
    // Of equal texts the control that acts is shown (a group box shares its text
    // with the box it frames), else the first.
    for (bool acting : {true, false})
        for (int i = 0; i < p.count; ++i) {
            const PanelControl& c = p.controls[size_t(i)];
            if (!c.visible || c.text.empty() || control_acts(c) != acting || controls.contains(c.text)) continue;
            controls[c.text] = control_value(p, c);
        }
    nlohmann::json j;
    j["name"] = p.name;
    j["caption"] = p.caption;
    // The focus is -1 while no control has it, so it is checked before it is used as an index.
    j["focus"] = p.focus >= 0 && p.focus < p.count ? nlohmann::json(p.controls[size_t(p.focus)].text) : nullptr;
    j["controls"] = std::move(controls);
    out["dialog"] = std::move(j);
    out["option_tab"] = d.option.last_tab;
}

}  // namespace q
