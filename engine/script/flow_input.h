// What a mouse button over the game window does to the script side: the
// physical button state read by mouse sampling, the click-position waits and
// mouse tracking, the choice menu's press and release, and the click that ends
// click waits. Called by the window's event handling with the engine lock free
// or held (it takes the lock itself).
#pragma once
#include <cstdint>

#include "engine/script/flow_state.h"

namespace q {

struct Engine;
struct Event;

// Left press: records presses for the waits and tracking; with a choice menu
// open, records the pressed item; with the secondary context running, ends its
// click wait and click-ending timed waits.
void script_button_down(Engine& eng, MouseButton button, int32_t x, int32_t y);

// Release: completes the click-position waits and tracking; a left release then
// finishes a choice press, or else counts as the click that ends the main
// context's click wait and click-ending timed waits. (The message window's
// advance takes over that last part once it exists.)
void script_button_up(Engine& eng, MouseButton button, int32_t x, int32_t y);

// Dispatches the four mouse-button events to the two functions above.
void script_mouse_event(Engine& eng, const Event& ev);

// A click the message window did not take: the main context's click wait and
// click-ending timed waits end; in skip mode layer effects complete.
void main_context_click(Engine& eng);

// The advance operation of the input handlers: the message window takes it
// first, and what it leaves goes to the main context.
void advance_or_click(Engine& eng);

}  // namespace q
