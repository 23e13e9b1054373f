/*
 * Moves the message window with the cursor. A press records the cursor position, and while the
 * drag runs each step passes the difference from the last position to move_window, which limits
 * it, shifts the window's place and asks for a redraw.
 */
#include "engine/text/window_drag.h"

#include <algorithm>

#include "engine/graphics/graphics_state.h"
#include "engine/text/message_state.h"
#include "engine/text/message_render.h"

namespace q {
namespace {

// The part of `d` that keeps `offset + d` within 0..room.
int32_t clamp_move(int32_t offset, int32_t d, int32_t room) {
    // At offset 90 with room 100, a move of 20 becomes 10. A negative room counts as 0, as
    // std::clamp needs ordered bounds.
    return std::clamp(offset + d, 0, std::max(room, 0)) - offset;
}

}  // namespace

void start_window_drag(TextState& t, int32_t x, int32_t y) {
    WindowDrag& in = t.drag;
    in.dragging = true;
    in.press_x = in.last_x = x;
    in.press_y = in.last_y = y;
}

void end_window_drag(TextState& t) { t.drag.dragging = false; }

bool move_window(TextState& t, const SystemImage& si, int32_t dx, int32_t dy) {
    const WindowBox& box = si.box;
    WindowPlace& p = t.place;
    dx = clamp_move(box.left + p.dx, dx, box.slide_x);
    dy = clamp_move(box.top + p.dy, dy, box.slide_y);
    if (dx == 0 && dy == 0) return false;
    p.dx += dx;
    p.dy += dy;
    // The choice screen keeps its own coordinates, so it has to move along with the window.
    ChoiceScreen& screen = t.choice_screen;
    screen.left += dx;
    screen.right += dx;
    for (ChoiceBand& b : screen.bands) {
        b.top += dy;
        b.bottom += dy;
    }
    invalidate_message_window(t);
    return true;
}

void window_drag_step(TextState& t, const SystemImage& si, int32_t x, int32_t y) {
    WindowDrag& in = t.drag;
    if (!in.dragging) return;
    if (x == in.last_x && y == in.last_y) return;
    // If neither axis can move, the last position stays, so the window does not start back until
    // the cursor has returned past it.
    if (!move_window(t, si, x - in.last_x, y - in.last_y)) return;
    in.last_x = x;
    in.last_y = y;
}

}  // namespace q
