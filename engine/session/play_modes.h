// The player's modes and the mouse buttons as the game sees them. The input
// handlers, the script commands and the message window all change them, and
// only through these functions.
#pragma once
#include <cstdint>

namespace q {

struct SessionState;

enum class Button : bool { Left = false, Right = true };

// Held skip (Ctrl or a long right-button hold) or menu skip is on.
bool skip_running(const SessionState& s);
void start_held_skip(SessionState& s);
void stop_held_skip(SessionState& s);
void start_menu_skip(SessionState& s);
void stop_menu_skip(SessionState& s);
// Both skip modes end (focus lost, a key that stops skipping).
void stop_skip(SessionState& s);
void toggle_auto_mode(SessionState& s);

void set_saving_allowed(SessionState& s, bool allowed);
void allow_skipping(SessionState& s);
// Both skip modes end, and a right-button hold in progress is forgotten: the
// button has to be pressed again before a hold counts.
void forbid_skipping(SessionState& s);

// The physical button state the script's mouse sampling reads.
void set_button_down(SessionState& s, Button b, bool down);
// A press the game took as its own (no other button or key was held then).
void set_button_held(SessionState& s, Button b, bool held);

// A right press that may become held skip; its release, or forbidding skips,
// forgets it.
void arm_hold_to_skip(SessionState& s);
void forget_hold(SessionState& s);
// Each tick: a hold armed and kept for more than 500 ms starts held skip.
void hold_to_skip_step(SessionState& s, uint32_t now);

// Whether the menu strip changed since the last call; the main thread asks
// once per pass and rebuilds the window's menu.
bool take_menu_change(SessionState& s);

}  // namespace q
