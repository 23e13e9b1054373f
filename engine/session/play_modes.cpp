/*
 * Keeps the flags for skipping, auto mode and mouse buttons in the session. Held skip by the right
 * button needs arm_hold_to_skip and set_button_held first; hold_to_skip_step then times the hold
 * tick by tick and turns held_skip on.
 */
#include "engine/session/play_modes.h"

#include "engine/session/session_state.h"

namespace q {

bool skip_running(const SessionState& s) { return s.held_skip || s.menu_skip; }
void start_held_skip(SessionState& s) { s.held_skip = true; }
void stop_held_skip(SessionState& s) { s.held_skip = false; }
void start_menu_skip(SessionState& s) { s.menu_skip = true; }
void stop_menu_skip(SessionState& s) { s.menu_skip = false; }

void stop_skip(SessionState& s) {
    s.held_skip = false;
    s.menu_skip = false;
}

void toggle_auto_mode(SessionState& s) { s.auto_mode = !s.auto_mode; }
void set_saving_allowed(SessionState& s, bool allowed) { s.save_allowed = allowed; }
void allow_skipping(SessionState& s) { s.skip_allowed = true; }

void forbid_skipping(SessionState& s) {
    s.skip_allowed = false;
    stop_skip(s);
    // With held_rbutton off, hold_to_skip_step returns early, so the hold in progress cannot start
    // skipping once skipping is allowed again.
    s.held_rbutton = false;
    s.hold_seen = false;
}

void arm_hold_to_skip(SessionState& s) { s.hold_timing = true; }

void forget_hold(SessionState& s) {
    s.hold_timing = false;
    s.hold_seen = false;
}

void hold_to_skip_step(SessionState& s, uint32_t now) {
    constexpr uint32_t kHoldToSkipMs = 500;
    if (!s.skip_allowed) {
        s.hold_seen = false;
        return;
    }
    if (!s.held_rbutton || !s.hold_timing) return;
    if (!s.hold_seen) {
        s.hold_seen = true;
        // Time runs from the first tick that sees the hold: seen at 1000, it still waits at 1500
        // and starts skipping at 1501.
        s.hold_start = now;
    } else if (now - s.hold_start > kHoldToSkipMs) {
        s.held_skip = true;
        s.hold_seen = false;
        // Disarming keeps the same hold from starting skip again after it was stopped.
        s.hold_timing = false;
    }
}

void set_button_down(SessionState& s, Button b, bool down) {
    (b == Button::Left ? s.lbutton_down : s.rbutton_down) = down;
}

void set_button_held(SessionState& s, Button b, bool held) {
    (b == Button::Left ? s.held_lbutton : s.held_rbutton) = held;
}

bool take_menu_change(SessionState& s) {
    const bool changed = s.menu_changed != 0;
    s.menu_changed = false;
    return changed;
}

}  // namespace q
