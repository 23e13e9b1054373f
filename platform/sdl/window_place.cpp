/*
 * One pass over the displays builds their bounding box and a second tests the clamped corner
 * against each rectangle, because gaps inside the box belong to no display.
 */
#include "platform/sdl/window_place.h"

#include <algorithm>

namespace q {
namespace {

constexpr int kCornerInset = 16;

// Right and bottom edges are exclusive; 64-bit sums keep x + w from overflowing int.
bool inside(const DisplayRect& r, int64_t px, int64_t py) {
    return px >= r.x && px < int64_t(r.x) + r.w && py >= r.y && py < int64_t(r.y) + r.h;
}

}  // namespace

bool saved_position_shown(int32_t saved_x, int32_t saved_y, const std::vector<DisplayRect>& displays, int& x,
                          int& y) {
    if (displays.empty()) return false;
    int64_t left = displays[0].x, top = displays[0].y, right = left, bottom = top;
    for (const DisplayRect& d : displays) {
        left = std::min<int64_t>(left, d.x);
        top = std::min<int64_t>(top, d.y);
        right = std::max<int64_t>(right, int64_t(d.x) + d.w);
        bottom = std::max<int64_t>(bottom, int64_t(d.y) + d.h);
    }
    // One step beyond the area on either side: still outside every display.
    const int64_t cx = std::clamp<int64_t>(saved_x, left - kCornerInset - 1, right);
    // With a single display at y 0, a saved -5000 becomes -17, and its test point -1 still misses.
    const int64_t cy = std::clamp<int64_t>(saved_y, top - kCornerInset - 1, bottom);
    for (const DisplayRect& d : displays) {
        if (!inside(d, cx + kCornerInset, cy + kCornerInset)) continue;
        x = int(cx);
        y = int(cy);
        return true;
    }
    // x and y keep the caller's values.
    return false;
}

}  // namespace q
