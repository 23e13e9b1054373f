// The dialogs' part of the headless state dump.
#pragma once
#include <nlohmann/json_fwd.hpp>

namespace q {

struct DialogState;

// Adds "dialog": null, or the open dialog's "name", "caption", "focus" (the
// focused control's text) and "controls" (text -> value: buttons and statics
// null, radios, tabs and check boxes true or false, trackbars numbers, edits
// their text, the combo box its chosen entry), plus "option_tab".
void dump_dialog_state(const DialogState& d, nlohmann::json& out);

}  // namespace q
