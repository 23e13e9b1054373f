// Mouse buttons and the wheel.
#include <mutex>

#include "engine/graphics/layer_ops.h"
#include "engine/script/choice.h"
#include "engine/script/waits.h"
#include "engine/engine.h"
#include "engine/shell/input.h"
#include "engine/shell/input_parts.h"
#include "engine/text/backlog.h"
#include "engine/text/message_advance.h"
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

void press_hot_spot(Engine& eng, int32_t x, int32_t y) {
    const int code = hot_spot_code(window_layout(eng), x, y);
    if (code == kHotSpotDrag) {
        start_window_drag(eng, x, y);
    } else if (code == kHotSpotBack || code == kHotSpotForward) {
        eng.input.pressed_hot_spot = uint8_t(code);
        invalidate_message_window(eng);
    }
}

// The release of a pressed backlog button: a step when it is inside that button.
void release_hot_spot(Engine& eng, int32_t x, int32_t y) {
    const uint8_t code = eng.input.pressed_hot_spot;
    eng.input.pressed_hot_spot = 0;
    invalidate_message_window(eng);
    if (window_layout(eng).hot[code - 1].contains(x, y)) {
        if (code == kHotSpotBack) backlog_step_back(eng);
        else backlog_step_forward(eng);
        return;
    }
    advance_message(eng);
    leave_backlog(eng);
}

void left_press(Engine& eng, int32_t x, int32_t y) {
    ShellState& s = eng.shell;
    if (!eng.script.flow.choice.open) s.menu_skip = 0;
    s.lbutton_down = 1;
    mouse_results_on_press(eng, kMouseLeft, x, y);
    const bool others = any_held(eng);
    if (eng.game.secondary_active) {
        end_click_waits(eng, kSecondaryContext);
        if (skip_mode_running(eng)) complete_all_layers(eng.gfx);
    } else if (!others && !window_hidden_with_text(eng)) {
        if (eng.script.flow.choice.open) choice_on_lbutton_down(eng, x, y);
        else if (eng.text.msg.waiting) press_hot_spot(eng, x, y);
    }
    if (!others) s.held_lbutton = 1;
}

void left_release(Engine& eng, int32_t x, int32_t y) {
    ShellState& s = eng.shell;
    s.lbutton_down = 0;
    if (!s.held_lbutton) return;
    mouse_results_on_release(eng, kMouseLeft, x, y);
    if (eng.input.dragging) {
        end_window_drag(eng);
    } else if (choice_on_lbutton_up(eng, x, y)) {
    } else if (window_hidden_with_text(eng)) {
        show_message_window(eng);
    } else if (eng.input.pressed_hot_spot) {
        release_hot_spot(eng, x, y);
    } else {
        advance_message(eng);
        leave_backlog(eng);
    }
    s.held_lbutton = 0;
}

void right_press(Engine& eng, int32_t x, int32_t y) {
    ShellState& s = eng.shell;
    s.rbutton_down = 1;
    mouse_results_on_press(eng, kMouseRight, x, y);
    if (any_held(eng) || window_hidden_with_text(eng) || switching_scenes(eng)) return;
    if (!eng.game.backlog_open && !eng.script.flow.choice.open && !s.held_skip && s.skip_allowed)
        eng.input.hold_timing = 1;
    s.held_rbutton = 1;
}

void right_release(Engine& eng, int32_t x, int32_t y) {
    ShellState& s = eng.shell;
    s.rbutton_down = 0;
    if (!s.held_rbutton) return;
    eng.input.hold_timing = 0;
    eng.game.hold_seen = 0;
    if (!s.held_ctrl) s.held_skip = 0;
    mouse_results_on_release(eng, kMouseRight, x, y);
    if (window_hidden_with_text(eng)) show_message_window(eng);
    else leave_backlog(eng);
    s.held_rbutton = 0;
}

void wheel(Engine& eng, int32_t delta) {
    if (!eng.text.msg.window_visible || !eng.text.msg.waiting || any_held(eng)) return;
    if (delta == kWheelNotch) backlog_step_back(eng);
    else if (delta == -kWheelNotch) backlog_step_forward(eng);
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
