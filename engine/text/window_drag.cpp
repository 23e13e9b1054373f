#include "engine/text/window_drag.h"

#include <algorithm>
#include <mutex>

#include "engine/engine.h"
#include "engine/text/message_render.h"

namespace q {
namespace {

// The part of `d` that keeps `offset + d` within 0..room.
int32_t clamp_move(int32_t offset, int32_t d, int32_t room) {
    return std::clamp(offset + d, 0, std::max(room, 0)) - offset;
}

}  // namespace

void start_window_drag(Engine& eng, int32_t x, int32_t y) {
    WindowDrag& in = eng.text.drag;
    in.dragging = true;
    in.press_x = in.last_x = x;
    in.press_y = in.last_y = y;
}

void end_window_drag(Engine& eng) { eng.text.drag.dragging = false; }

bool move_window(Engine& eng, int32_t dx, int32_t dy) {
    const WindowBox& box = eng.gfx.system_image.box;
    WindowPlace& p = eng.text.place;
    dx = clamp_move(box.left + p.dx, dx, box.slide_x);
    dy = clamp_move(box.top + p.dy, dy, box.slide_y);
    if (dx == 0 && dy == 0) return false;
    p.dx += dx;
    p.dy += dy;
    ChoiceScreen& screen = eng.text.choice_screen;
    screen.left += dx;
    screen.right += dx;
    for (ChoiceBand& b : screen.bands) {
        b.top += dy;
        b.bottom += dy;
    }
    invalidate_message_window(eng);
    return true;
}

void window_drag_step(Engine& eng) {
    WindowDrag& in = eng.text.drag;
    if (!in.dragging) return;
    std::lock_guard<std::recursive_mutex> lock(eng.cursor_lock);
    const int32_t x = eng.game.cursor_x, y = eng.game.cursor_y;
    if (x == in.last_x && y == in.last_y) return;
    if (!move_window(eng, x - in.last_x, y - in.last_y)) return;
    in.last_x = x;
    in.last_y = y;
}

}  // namespace q
