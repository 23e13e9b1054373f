// The fields' controls as the engine models them: created and destroyed by the
// idle pass, their texts, the focus, typed text, and the check of a name.
#pragma once
#include <string_view>

#include "engine/fields/field_state.h"
#include "platform/field_panel.h"

namespace q {

// Creates (or re-creates) the control with `utf8` as its text. An edit field
// takes the focus when no other shown edit field has it, with its whole text
// selected, as the window selects a field's text when it gives it the keyboard.
void show_field(FieldState& f, int slot, std::string_view utf8);
// Destroys the control; the field no longer exists.
void hide_field(FieldState& f, int slot);
// The control's text; longer text is cut at a character boundary.
void set_field_text(FieldState& f, int slot, std::string_view utf8);
std::string_view field_text(const FieldState& f, int slot);

// Text from the player: into the focused edit field, replacing a selected
// text, else appended at its end (as a committed composition is). False when
// no edit field has the focus.
bool type_into_focus(FieldState& f, std::string_view utf8);
// A change the window made to an editable field's text; the field takes the focus.
bool field_edited(FieldState& f, int slot, std::string_view utf8);
// The shown edit field whose rectangle holds the client point, or -1.
int field_at(const FieldState& f, int x, int y);
// A left press on an edit field gives it the focus; the field keeps the press
// and its release from the game. Each returns whether the field took it.
bool field_press(FieldState& f, int x, int y);
bool field_release(FieldState& f);

// The check of a name in code page 932: 1 when it is not empty and holds a
// byte other than a half-width space (0x20) or a full-width space (81 40).
int name_check_value(std::string_view cp932);

// The controls' form for the window.
void fill_field_panel(const FieldState& f, FieldPanel& out);
// True once per change of the controls' form.
bool take_field_view_change(FieldState& f);

}  // namespace q
