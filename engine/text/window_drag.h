// Dragging the message window by its first hot spot.
#pragma once
#include <cstdint>

namespace q {

struct Engine;

// The drag starts at a press on hot spot 1 and ends at the left release (or
// any key press).
void start_window_drag(Engine& eng, int32_t x, int32_t y);
void end_window_drag(Engine& eng);

// Each tick while dragging (game thread, under the cursor lock): the window
// follows the cursor's movement, each axis kept within the window box's slide
// room; a move asks for the window to be drawn again at its new place.
void window_drag_step(Engine& eng);

// Moves the window by (dx, dy) within its slide room; returns whether it moved.
bool move_window(Engine& eng, int32_t dx, int32_t dy);

}  // namespace q
