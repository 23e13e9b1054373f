// A top-down copy of the presented frame that knows which parts changed since
// they were last taken, so that a window uploads only those. A stored rectangle
// is compared with the copy tile by tile: a tile whose pixels are all the same
// is not marked, so a present that redraws the message window with only the
// waiting cursor's frame changed marks only the tiles under the cursor.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/window.h"

namespace q {

class FrameMirror {
public:
    static constexpr int kTileWidth = 32, kTileHeight = 16;
    static constexpr int kColumns = kScreenWidth / kTileWidth, kBands = kScreenHeight / kTileHeight;
    static_assert(kColumns * kTileWidth == kScreenWidth && kBands * kTileHeight == kScreenHeight);
    static_assert(kColumns <= 32, "a band's marks are one 32-bit word");

    // Opaque black, every tile marked: the first take hands over the whole image.
    FrameMirror();

    // Copies the changed rectangles of the bottom-up `frame` (640x480 words) and
    // marks the tiles where a pixel differed. True when some tile is marked now.
    bool store(const uint32_t* frame, const FrameChange& change);
    // Every tile is handed over again by the next take (a texture that lost its
    // contents, a new renderer).
    void mark_all();
    bool any_marked() const;
    bool marked(int column, int band) const { return (marks_[size_t(band)] >> column) & 1u; }

    // Hands each run of marked tiles to `upload(const uint32_t* pixels, const
    // FrameChange::Rect& r)` (pixels at the rectangle's top-left, rows
    // kScreenWidth words apart), runs of the same columns in adjacent bands as
    // one rectangle, then clears the marks. False when nothing was marked.
    template <class Upload>
    bool take(Upload&& upload);

    // 640x480 0xAARRGGBB words, rows top-down.
    const std::vector<uint32_t>& image() const { return image_; }

private:
    void store_rect(const uint32_t* frame, int x, int y, int w, int h);

    std::vector<uint32_t> image_;
    std::array<uint32_t, kBands> marks_{};
};

template <class Upload>
bool FrameMirror::take(Upload&& upload) {
    struct Run {
        int first = 0, end = 0, top = 0;  // columns [first, end) from band `top`
    };
    std::array<Run, kColumns> open{}, next{};
    int open_count = 0;
    bool any = false;
    auto emit = [&](const Run& r, int end_band) {
        const FrameChange::Rect rect{r.first * kTileWidth, r.top * kTileHeight, (r.end - r.first) * kTileWidth,
                                     (end_band - r.top) * kTileHeight};
        upload(image_.data() + size_t(rect.y) * kScreenWidth + size_t(rect.x), rect);
        any = true;
    };
    for (int band = 0; band <= kBands; ++band) {
        const uint32_t bits = band < kBands ? marks_[size_t(band)] : 0u;
        int next_count = 0, o = 0;
        for (int c = 0; c < kColumns;) {
            if (!((bits >> c) & 1u)) {
                ++c;
                continue;
            }
            int end = c;
            while (end < kColumns && ((bits >> end) & 1u)) ++end;
            // Runs are in column order in both lists: the open runs that end before
            // this one are finished.
            while (o < open_count && open[size_t(o)].first < c) emit(open[size_t(o++)], band);
            Run r{c, end, band};
            if (o < open_count && open[size_t(o)].first == c && open[size_t(o)].end == end) r.top = open[size_t(o++)].top;
            next[size_t(next_count++)] = r;
            c = end;
        }
        while (o < open_count) emit(open[size_t(o++)], band);
        open = next;
        open_count = next_count;
    }
    marks_.fill(0u);
    return any;
}

}  // namespace q
