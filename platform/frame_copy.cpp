/*
 * Copies a clipped rectangle row by row, flipping the vertical order on the way.
 */
#include "platform/frame_copy.h"

#include <algorithm>
#include <cstring>

#include "platform/window.h"

namespace q {

// Screen row r is frame row 479 - r.
void copy_frame_rect_top_down(const uint32_t* frame, int x, int y, int w, int h, uint32_t* image) {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // A negative width counts as zero, and the sum is clipped on both sides: x = -10 with w = 30
    // copies columns 0 to 19.
    int x1 = int(std::min<long>(long(x) + std::max(w, 0), kScreenWidth));
    int y1 = int(std::min<long>(long(y) + std::max(h, 0), kScreenHeight));
    if (!frame || !image || x0 >= x1 || y0 >= y1) return;
    for (int row = y0; row < y1; ++row) {
        const uint32_t* src = frame + size_t(kScreenHeight - 1 - row) * kScreenWidth + x0;
        std::memcpy(image + size_t(row) * kScreenWidth + x0, src, size_t(x1 - x0) * sizeof(uint32_t));
    }
}

}  // namespace q
