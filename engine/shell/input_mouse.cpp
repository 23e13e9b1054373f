// Mouse buttons and the wheel.
#include <mutex>

#include "engine/graphics/layer_ops.h"
#include "engine/script/choice.h"
#include "engine/script/waits.h"
#include "engine/engine.h"
#include "engine/session/play_modes.h"
#include "engine/shell/input.h"
#include "engine/shell/input_parts.h"
#include "engine/shell/backlog_view.h"
#include "engine/script/flow_input.h"
#include "engine/text/message_render.h"
#include "engine/text/message_reveal.h"
#include "engine/text/message_switches.h"
#include "engine/text/window_drag.h"
#include "engine/text/window_layout.h"

namespace q {
namespace {

constexpr int32_t kWheelNotch = 120;
constexpr uint8_t kHotSpotDrag = 1, kHotSpotBack = 2, kHotSpotForward = 3;

// A save load, a title return or the secondary context's closing transition runs.
bool switching_scenes(const Engine& eng) { return eng.game.title_return_request || eng.gfx.system_layer_active; }

// A drag starts at the press. The back and forward buttons are only remembered and redrawn here;
// their page turns at the release.
void press_hot_spot(Engine& eng, int32_t x, int32_t y) {
    const int code = hot_spot_code(window_layout(eng.text, eng.res.config, eng.gfx.system_image), x, y);
    if (code == kHotSpotDrag) {
        start_window_drag(eng.text, x, y);
    } else if (code == kHotSpotBack || code == kHotSpotForward) {
        eng.input.pressed_hot_spot = uint8_t(code);
        invalidate_message_window(eng.text);
    }
}

// The release of a pressed backlog button: a step when it is inside that button.
void release_hot_spot(Engine& eng, int32_t x, int32_t y) {
    // Kept in a local because the field is cleared before the code is used. It must not be 0:
    // hot[] starts at 0 and the codes at 1, so forward, code 3, is hot[2].
    const uint8_t code = eng.input.pressed_hot_spot;
    eng.input.pressed_hot_spot = 0;
    invalidate_message_window(eng.text);
    if (window_layout(eng.text, eng.res.config, eng.gfx.system_image).hot[code - 1].contains(x, y)) {
        if (code == kHotSpotBack) view_earlier_page(eng);
        else view_later_page(eng);
        return;
    }
    // Released outside its button, the press counts as an ordinary click, with the same two calls
    // that end left_release.
    advance_or_click(eng);
    close_backlog(eng);
}

void left_press(Engine& eng, int32_t x, int32_t y) {
    SessionState& s = eng.session;
    // With a choice menu open, the click leaves menu skip running.
    if (!eng.script.flow.choice.open) stop_menu_skip(s);
    set_button_down(s, Button::Left, true);
    mouse_results_on_press(eng, kMouseLeft, x, y);
    // Taken before this button's held flag is set below, so it reports other inputs only.
    const bool others = any_held(eng);
    // Reset at each press, because left_release returns before clearing it when the button was
    // never marked held.
    eng.input.left_press_to_screen = false;
    if (secondary_running(eng.script)) {
        end_click_waits(eng, kSecondaryContext);
        if (skip_running(eng.session)) complete_all_layers(eng.gfx);
        eng.input.left_press_to_screen = true;
    } else if (!others && !window_hidden_with_text(eng)) {
        if (eng.script.flow.choice.open) choice_on_lbutton_down(eng, x, y);
        else if (eng.text.msg.waiting) press_hot_spot(eng, x, y);
    }
    // The down flag set above follows the physical button, while the held flag marks a press that
    // may act. Pressed while Enter is down, the button stays unheld and its release returns early.
    if (!others) set_button_held(s, Button::Left, true);
}

void left_release(Engine& eng, int32_t x, int32_t y) {
    SessionState& s = eng.session;
    set_button_down(s, Button::Left, false);
    if (!s.held_lbutton) return;
    mouse_results_on_release(eng, kMouseLeft, x, y);
    // The first match takes the release, so the order matters. The empty branch below means the
    // choice menu has used it, and only a release that nothing claims advances the text.
    if (eng.input.left_press_to_screen) {  // a slot or 戻る: the screen had the click
        eng.input.left_press_to_screen = false;
    } else if (eng.text.drag.dragging) {
        end_window_drag(eng.text);
    } else if (choice_on_lbutton_up(eng, x, y)) {
    } else if (window_hidden_with_text(eng)) {
        show_message_window(eng);
    } else if (eng.input.pressed_hot_spot) {
        release_hot_spot(eng, x, y);
    } else {
        advance_or_click(eng);
        close_backlog(eng);
    }
    // Cleared last, so any_held still reports the button while the action above runs.
    set_button_held(s, Button::Left, false);
}

void right_press(Engine& eng, int32_t x, int32_t y) {
    SessionState& s = eng.session;
    set_button_down(s, Button::Right, true);
    mouse_results_on_press(eng, kMouseRight, x, y);
    // A press refused here keeps its down flag but never becomes held, so its release neither
    // shows the window nor closes the backlog.
    if (any_held(eng) || window_hidden_with_text(eng) || switching_scenes(eng)) return;
    if (!eng.text.backlog.open && !eng.script.flow.choice.open && !s.held_skip && s.skip_allowed)
        arm_hold_to_skip(s);
    // Set even when no hold was armed: with the backlog open no skip can start, yet the release
    // must still close it.
    set_button_held(s, Button::Right, true);
}

void right_release(Engine& eng, int32_t x, int32_t y) {
    SessionState& s = eng.session;
    set_button_down(s, Button::Right, false);
    if (!s.held_rbutton) return;
    forget_hold(s);
    // Held skip has two sources, this button and Ctrl, so it goes on while Ctrl is down.
    if (!eng.input.held_keys[size_t(Key::Ctrl)]) stop_held_skip(s);
    mouse_results_on_release(eng, kMouseRight, x, y);
    if (window_hidden_with_text(eng)) show_message_window(eng);
    else close_backlog(eng);
    set_button_held(s, Button::Right, false);
}

void wheel(Engine& eng, int32_t delta) {
    if (!eng.text.msg.window_visible || !eng.text.msg.waiting || any_held(eng)) return;
    // Only a delta of exactly one notch turns a page: 120 goes to an earlier page, -120 to a later
    // one, and 60 or 240 does nothing.
    if (delta == kWheelNotch) view_earlier_page(eng);
    else if (delta == -kWheelNotch) view_later_page(eng);
}

}  // namespace

void handle_mouse_event(Engine& eng, const Event& ev) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    switch (ev.type) {
        case EventType::LButtonDown: left_press(eng, ev.x, ev.y); break;
        case EventType::LButtonUp: left_release(eng, ev.x, ev.y); break;
        case EventType::RButtonDown: right_press(eng, ev.x, ev.y); break;
        case EventType::RButtonUp: right_release(eng, ev.x, ev.y); break;
        case EventType::Wheel: wheel(eng, ev.delta); break;
        default: break;
    }
}

}  // namespace q
