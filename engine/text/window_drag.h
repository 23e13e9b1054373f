// Dragging the message window by its first hot spot.
#pragma once
#include <cstdint>

namespace q {

struct SystemImage;
struct TextState;

// The drag starts at a press on hot spot 1 and ends at the left release (or
// any key press).
void start_window_drag(TextState& t, int32_t x, int32_t y);
void end_window_drag(TextState& t);

// Each tick while dragging: the window follows the cursor's movement to
// (cursor_x, cursor_y), read by the caller under the cursor lock, each axis
// kept within the window box's slide room; a move asks for the window to be
// drawn again at its new place.
void window_drag_step(TextState& t, const SystemImage& si, int32_t cursor_x, int32_t cursor_y);

// Moves the window by (dx, dy) within its slide room; returns whether it moved.
bool move_window(TextState& t, const SystemImage& si, int32_t dx, int32_t dy);

}  // namespace q
