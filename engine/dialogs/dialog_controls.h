// The control table of a dialog: building it, finding a control by its text or
// identifier, and reading what an event names.
#pragma once
#include <string>
#include <string_view>

#include "platform/dialog_panel.h"

namespace q {

// Empties the panel and gives it a name, caption and client size.
void reset_panel(DialogPanel& panel, std::string_view name, std::string caption, int width, int height);

// Appends a control; returns its index, or -1 when the table is full.
int add_control(DialogPanel& panel, const PanelControl& control);

// The index of the first visible control with this text, or -1.
int find_control(const DialogPanel& panel, std::string_view text);
// The index of the control with this identifier, or -1.
int find_control_id(const DialogPanel& panel, int id);

// Whether the player can press or set the control; a group box or a plain line
// of text only labels what it stands beside.
bool control_acts(const PanelControl& control);

// What "NAME" or "NAME VALUE" names: the longest visible control text that
// `words` equals or begins with (followed by a blank); of equal texts the first
// that acts (a group box shares its text with the box it frames), else the
// first. `value` gets the rest of the words after the blank (empty when none).
// False when no control matches.
bool resolve_control_words(const DialogPanel& panel, std::string_view words, int& index, std::string& value);

// A decimal integer as the edit controls read it: optional sign, digits, at
// most the first run of digits; anything else is 0.
long long parse_edit_number(std::string_view text);

}  // namespace q
