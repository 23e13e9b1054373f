/*
 * Keeps the skip, auto and mouse-button flags of the session. Held skip and menu skip are separate
 * flags, and either one makes skipping run. A right-button hold turns into held skip through
 * hold_to_skip_step, which needs both the held button and an armed hold.
 */
#include "engine/session/play_modes.h"

#include "engine/session/session_state.h"

namespace q {

bool skip_running(const SessionState& s) { return s.held_skip || s.menu_skip; }
void start_held_skip(SessionState& s) { s.held_skip = 1; }
void stop_held_skip(SessionState& s) { s.held_skip = 0; }
void start_menu_skip(SessionState& s) { s.menu_skip = 1; }
void stop_menu_skip(SessionState& s) { s.menu_skip = 0; }

void stop_skip(SessionState& s) {
    s.held_skip = 0;
    s.menu_skip = 0;
}

void toggle_auto_mode(SessionState& s) { s.auto_mode = s.auto_mode ? 0 : 1; }
void set_saving_allowed(SessionState& s, bool allowed) { s.save_allowed = allowed ? 1 : 0; }
void allow_skipping(SessionState& s) { s.skip_allowed = 1; }

void forbid_skipping(SessionState& s) {
    s.skip_allowed = 0;
    stop_skip(s);
    // Without the held flag, hold_to_skip_step ignores a hold that is still armed.
    s.held_rbutton = 0;
    s.hold_seen = 0;
}

void arm_hold_to_skip(SessionState& s) { s.hold_timing = 1; }

void forget_hold(SessionState& s) {
    s.hold_timing = 0;
    s.hold_seen = 0;
}

void hold_to_skip_step(SessionState& s, uint32_t now) {
    constexpr uint32_t kHoldToSkipMs = 500;
    if (!s.skip_allowed) {
        s.hold_seen = 0;
        return;
    }
    if (!s.held_rbutton || !s.hold_timing) return;
    if (!s.hold_seen) {
        s.hold_seen = 1;
        s.hold_start = now;
    } else if (now - s.hold_start > kHoldToSkipMs) {
        s.held_skip = 1;
        s.hold_seen = 0;
        s.hold_timing = 0;
    }
}

void set_button_down(SessionState& s, Button b, bool down) {
    (b == Button::Left ? s.lbutton_down : s.rbutton_down) = down ? 1 : 0;
}

void set_button_held(SessionState& s, Button b, bool held) {
    (b == Button::Left ? s.held_lbutton : s.held_rbutton) = held ? 1 : 0;
}

bool take_menu_change(SessionState& s) {
    const bool changed = s.menu_changed != 0;
    s.menu_changed = 0;
    return changed;
}

}  // namespace q
