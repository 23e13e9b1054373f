/*
 * Keeps a top-down copy of the bottom-up frame and one bit for each tile that changed. A store
 * clips the reported rectangles, compares them with the copy and updates only tiles that differ;
 * their marks gather over several stores until a take clears them.
 */
#include "platform/frame_mirror.h"

#include <algorithm>
#include <cstring>

namespace q {

FrameMirror::FrameMirror() : image_(size_t(kScreenWidth) * kScreenHeight, 0xFF000000u) { mark_all(); }

// Shifting a 32-bit word by 32 is undefined, so a full word is made as 0 - 1; 20 columns give
// 0xFFFFF.
void FrameMirror::mark_all() { marks_.fill((kColumns == 32 ? 0u : (1u << kColumns)) - 1u); }

bool FrameMirror::any_marked() const {
    for (uint32_t m : marks_)
        if (m) return true;
    return false;
}

bool FrameMirror::store(const uint32_t* frame, const FrameChange& change) {
    if (change.whole) {
        store_rect(frame, 0, 0, kScreenWidth, kScreenHeight);
    } else {
        for (int i = 0; i < change.count; ++i) {
            const FrameChange::Rect& r = change.rect[size_t(i)];
            store_rect(frame, r.x, r.y, r.w, r.h);
        }
    }
    return any_marked();
}

// Screen row r is frame row 479 - r. A row whose span is unchanged costs one
// comparison; a changed one is compared and copied tile by tile.
void FrameMirror::store_rect(const uint32_t* frame, int x, int y, int w, int h) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = int(std::min<long>(long(x) + std::max(w, 0), kScreenWidth));
    const int y1 = int(std::min<long>(long(y) + std::max(h, 0), kScreenHeight));
    if (!frame || x0 >= x1 || y0 >= y1) return;
    // The end is rounded up to include a partly covered tile: x from 30 to 70 touches columns 0 to
    // 2.
    const int first_column = x0 / kTileWidth, end_column = (x1 + kTileWidth - 1) / kTileWidth;
    for (int row = y0; row < y1; ++row) {
        const uint32_t* src = frame + size_t(kScreenHeight - 1 - row) * kScreenWidth;
        uint32_t* dst = image_.data() + size_t(row) * kScreenWidth;
        if (std::memcmp(src + x0, dst + x0, size_t(x1 - x0) * sizeof(uint32_t)) == 0) continue;
        uint32_t& band = marks_[size_t(row / kTileHeight)];
        for (int c = first_column; c < end_column; ++c) {
            // Outer tiles are cut to the rectangle, so pixels outside it are neither compared nor
            // copied.
            const int cx0 = std::max(x0, c * kTileWidth), cx1 = std::min(x1, (c + 1) * kTileWidth);
            const size_t bytes = size_t(cx1 - cx0) * sizeof(uint32_t);
            if (std::memcmp(src + cx0, dst + cx0, bytes) == 0) continue;
            std::memcpy(dst + cx0, src + cx0, bytes);
            band |= 1u << c;
        }
    }
}

}  // namespace q
