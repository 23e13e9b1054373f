#include "engine/graphics/placement.h"

#include <algorithm>

namespace q {

Placement place_2d(const ViewEdges& view, const ScreenWindow& window, const ImageSlot& slot, int64_t cx,
                   int64_t cr) {
    Placement p;
    if (!slot.pixels || slot.width == 0 || slot.height == 0) return p;
    const int64_t vl = view.left, vr = view.right, vb = view.bottom, vt = view.top;
    const int64_t w = slot.width, h = slot.height;

    // Horizontal: skip the columns left of the view, cut at its right edge.
    int64_t skip = cx >= vl ? 0 : vl - cx;
    int64_t x = cx >= vl ? cx - vl : 0;
    int64_t cols = std::min(w - skip, vr - (cx + skip));
    // Vertical: the picture rows whose canvas rows lie in [view bottom, view top).
    // The view's top edge is the screen's top edge, so a canvas lower than the
    // screen shows at the top; a full view (top = bottom + kScreenHeight) puts its bottom
    // row on the screen's bottom row.
    int64_t r0 = std::max<int64_t>(0, vb - cr);
    int64_t r1 = std::min<int64_t>(h, vt - cr);
    int64_t row = cr + r0 - (vt - kScreenHeight);

    // The screen (and the screen window) limit the rectangle without moving it.
    int64_t lo_x = 0, hi_x = kScreenWidth, lo_row = 0, hi_row = kScreenHeight;
    if (window.enabled) {
        lo_x = std::max<int64_t>(lo_x, window.x);
        hi_x = std::min<int64_t>(hi_x, int64_t(window.x) + window.width);
        lo_row = std::max<int64_t>(lo_row, int64_t(window.top_row) - window.height);
        hi_row = std::min<int64_t>(hi_row, window.top_row);
    }
    if (x < lo_x) {
        skip += lo_x - x;
        cols -= lo_x - x;
        x = lo_x;
    }
    cols = std::min(cols, hi_x - x);
    if (row < lo_row) {
        r0 += lo_row - row;
        row = lo_row;
    }
    int64_t rows = std::min(r1 - r0, hi_row - row);
    if (cols <= 0 || rows <= 0) return p;
    p.src_col = int32_t(skip);
    p.src_row = int32_t(r0);
    p.dst_x = int32_t(x);
    p.dst_row = int32_t(row);
    p.cols = int32_t(cols);
    p.rows = int32_t(rows);
    return p;
}

}  // namespace q
