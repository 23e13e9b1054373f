// The input handlers by kind, for handle_input_event.
#pragma once

namespace q {

struct Engine;
struct Event;

void handle_mouse_event(Engine& eng, const Event& ev);  // buttons and wheel
void handle_key_event(Engine& eng, const Event& ev);    // key presses and releases

}  // namespace q
