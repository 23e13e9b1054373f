// The presented frame's copy and its changed tiles: what a window uploads must
// leave its texture equal to the frame as a whole upload would.
#include "platform/frame_mirror.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/frame_copy.h"

namespace q {
namespace {

constexpr int W = kScreenWidth, H = kScreenHeight;
constexpr int TW = FrameMirror::kTileWidth, TH = FrameMirror::kTileHeight;

// Screen pixel (x, y) of a bottom-up frame.
uint32_t& at(std::vector<uint32_t>& frame, int x, int y) { return frame[size_t(H - 1 - y) * W + size_t(x)]; }

std::vector<FrameChange::Rect> take_all(FrameMirror& mirror, std::vector<uint32_t>* texture = nullptr) {
    std::vector<FrameChange::Rect> out;
    mirror.take([&](const uint32_t* pixels, const FrameChange::Rect& r) {
        out.push_back(r);
        if (texture)
            for (int row = 0; row < r.h; ++row)
                std::copy_n(pixels + size_t(row) * W, r.w, texture->begin() + std::ptrdiff_t((r.y + row) * W + r.x));
    });
    return out;
}

FrameChange one_rect(int x, int y, int w, int h) {
    FrameChange c;
    c.add(x, y, w, h);
    return c;
}

bool inside(const FrameChange::Rect& r, int x0, int y0, int x1, int y1) {
    return r.x >= x0 && r.y >= y0 && r.x + r.w <= x1 && r.y + r.h <= y1;
}

TEST(FrameMirror, TheFirstTakeIsTheWholeImageAsOneRectangle) {
    FrameMirror mirror;
    std::vector<FrameChange::Rect> rects = take_all(mirror);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].x, 0);
    EXPECT_EQ(rects[0].y, 0);
    EXPECT_EQ(rects[0].w, W);
    EXPECT_EQ(rects[0].h, H);
    EXPECT_TRUE(take_all(mirror).empty());
}

struct MarkCase {
    const char* what;
    FrameChange presented;
    int px, py;  // the one pixel that changed (screen coordinates)
    // The tiles that must be marked (columns x0..x1, bands y0..y1, inclusive), or none.
    int c0, b0, c1, b1;
};

// Only tiles with a changed pixel are marked, and only inside what was presented.
TEST(FrameMirror, MarksExactlyTheTilesWhosePixelsChanged) {
    const MarkCase cases[] = {
        {"a pixel in a whole present", FrameChange::everything(), 100, 200, 100 / TW, 200 / TH, 100 / TW, 200 / TH},
        {"a pixel at a tile's far corner", FrameChange::everything(), 2 * TW - 1, 3 * TH - 1, 1, 2, 1, 2},
        {"a present of the window's area", one_rect(20, 380, 600, 100), 300, 420, 300 / TW, 420 / TH, 300 / TW,
         420 / TH},
        {"a change outside the presented rectangle", one_rect(0, 0, 64, 64), 300, 300, -1, -1, -1, -1},
        {"the last pixel of the screen", FrameChange::everything(), W - 1, H - 1, W / TW - 1, H / TH - 1, W / TW - 1,
         H / TH - 1},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.what);
        FrameMirror mirror;
        std::vector<uint32_t> frame(size_t(W) * H, 0xFF000000u);
        mirror.store(frame.data(), FrameChange::everything());
        take_all(mirror);
        EXPECT_FALSE(mirror.store(frame.data(), c.presented)) << "unchanged pixels marked a tile";
        at(frame, c.px, c.py) = 0xFF123456u;
        EXPECT_EQ(mirror.store(frame.data(), c.presented), c.c0 >= 0);
        for (int b = 0; b < FrameMirror::kBands; ++b)
            for (int col = 0; col < FrameMirror::kColumns; ++col) {
                const bool want = c.c0 >= 0 && col >= c.c0 && col <= c.c1 && b >= c.b0 && b <= c.b1;
                EXPECT_EQ(mirror.marked(col, b), want) << "tile " << col << "," << b;
            }
    }
}

// The waiting cursor's cell (24x24 at an odd place) changing frame: the take
// hands over only the tiles it touches, joined band over band.
TEST(FrameMirror, ACellsChangeIsHandedOverAsTheTilesItTouches) {
    FrameMirror mirror;
    std::vector<uint32_t> frame(size_t(W) * H, 0xFF202040u);
    mirror.store(frame.data(), FrameChange::everything());
    take_all(mirror);
    const int cx = 250, cy = 410, s = 24;
    for (int y = cy; y < cy + s; ++y)
        for (int x = cx; x < cx + s; ++x) at(frame, x, y) = 0xFFFFFFFFu;
    ASSERT_TRUE(mirror.store(frame.data(), one_rect(20, 380, 600, 100)));
    std::vector<FrameChange::Rect> rects = take_all(mirror);
    ASSERT_EQ(rects.size(), 1u);
    const int x0 = cx / TW * TW, y0 = cy / TH * TH;
    const int x1 = (cx + s + TW - 1) / TW * TW, y1 = (cy + s + TH - 1) / TH * TH;
    EXPECT_EQ(rects[0].x, x0);
    EXPECT_EQ(rects[0].y, y0);
    EXPECT_EQ(rects[0].w, x1 - x0);
    EXPECT_EQ(rects[0].h, y1 - y0);
}

// Random presents of random rectangles, with the frame also changed where
// nothing is presented: after every take, the texture that received only the
// handed-over rectangles equals the image a whole copy of each presented
// rectangle gives (what the window showed before it uploaded only changes).
TEST(FrameMirror, PartialUploadsLeaveTheTextureEqualToWholeCopies) {
    for (uint32_t seed : {1u, 2u, 3u, 17u, 4242u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        FrameMirror mirror;
        std::vector<uint32_t> frame(size_t(W) * H, 0xFF000000u), shown(size_t(W) * H, 0xFF000000u);
        std::vector<uint32_t> texture(size_t(W) * H, 0u);
        for (int step = 0; step < 300; ++step) {
            const int n = pick(1, 6);
            for (int i = 0; i < n; ++i) {  // small changes anywhere, like glyphs and cursor cells
                const int x = pick(-8, W - 1), y = pick(-8, H - 1), w = pick(1, 40), h = pick(1, 40);
                const uint32_t colour = 0xFF000000u | uint32_t(pick(0, 3)) * 0x404040u;
                for (int yy = std::max(y, 0); yy < std::min(y + h, H); ++yy)
                    for (int xx = std::max(x, 0); xx < std::min(x + w, W); ++xx) at(frame, xx, yy) = colour;
            }
            FrameChange change;
            if (pick(0, 9) == 0) {
                change = FrameChange::everything();
            } else {
                for (int i = pick(0, 9); i > 0; --i) change.add(pick(-20, W), pick(-20, H), pick(0, 300), pick(0, 200));
            }
            mirror.store(frame.data(), change);
            if (change.whole) copy_frame_rect_top_down(frame.data(), 0, 0, W, H, shown.data());
            for (int i = 0; !change.whole && i < change.count; ++i) {
                const FrameChange::Rect& r = change.rect[size_t(i)];
                copy_frame_rect_top_down(frame.data(), r.x, r.y, r.w, r.h, shown.data());
            }
            if (pick(0, 2) == 0) continue;  // several presents before the window draws
            for (const FrameChange::Rect& r : take_all(mirror, &texture)) {
                ASSERT_TRUE(inside(r, 0, 0, W, H));
                ASSERT_EQ(r.x % TW, 0);
                ASSERT_EQ(r.y % TH, 0);
            }
            ASSERT_EQ(mirror.image(), shown) << "step " << step;
            ASSERT_EQ(texture, shown) << "step " << step;
        }
    }
}

// More rectangles than a change holds become the whole frame, never a lost one.
TEST(FrameChange, TooManyRectanglesBecomeTheWholeFrame) {
    FrameChange c;
    for (int i = 0; i < FrameChange::kMaxRects; ++i) c.add(i, 0, 1, 1);
    c.add(0, 0, 0, 5);  // empty: left out
    EXPECT_FALSE(c.whole);
    EXPECT_EQ(c.count, FrameChange::kMaxRects);
    c.add(100, 100, 1, 1);
    EXPECT_TRUE(c.whole);
}

}  // namespace
}  // namespace q
