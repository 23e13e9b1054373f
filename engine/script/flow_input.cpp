#include "engine/script/flow_input.h"

#include "engine/graphics/layer_ops.h"
#include "engine/script/choice.h"
#include "engine/script/waits.h"
#include "engine/text/message_advance.h"
#include "engine/engine.h"
#include "engine/session/play_modes.h"

namespace q {
namespace {

void set_physical(Engine& eng, MouseButton button, uint32_t down) {
    set_button_down(eng.session, button == kMouseLeft ? Button::Left : Button::Right, down != 0);
}

}  // namespace

void script_button_down(Engine& eng, MouseButton button, int32_t x, int32_t y) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    set_physical(eng, button, 1);
    mouse_results_on_press(eng, button, x, y);
    if (button != kMouseLeft) return;
    choice_on_lbutton_down(eng, x, y);
    if (!secondary_running(eng.script)) return;
    end_click_waits(eng, kSecondaryContext);
    if (skip_running(eng.session)) complete_all_layers(eng.gfx);
}

void script_button_up(Engine& eng, MouseButton button, int32_t x, int32_t y) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    set_physical(eng, button, 0);
    mouse_results_on_release(eng, button, x, y);
    if (button != kMouseLeft) return;
    if (choice_on_lbutton_up(eng, x, y)) return;
    if (!eng.script.flow.choice.open) end_click_waits(eng, kMainContext);
}

void script_mouse_event(Engine& eng, const Event& ev) {
    switch (ev.type) {
        case EventType::LButtonDown: script_button_down(eng, kMouseLeft, ev.x, ev.y); break;
        case EventType::RButtonDown: script_button_down(eng, kMouseRight, ev.x, ev.y); break;
        case EventType::LButtonUp: script_button_up(eng, kMouseLeft, ev.x, ev.y); break;
        case EventType::RButtonUp: script_button_up(eng, kMouseRight, ev.x, ev.y); break;
        default: break;
    }
}

void main_context_click(Engine& eng) {
    end_click_waits(eng, kMainContext);
    if (skip_running(eng.session)) complete_all_layers(eng.gfx);
}

void advance_or_click(Engine& eng) {
    if (advance_message(eng) == Advance::ToScript) main_context_click(eng);
}

}  // namespace q
