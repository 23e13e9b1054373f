/*
 * Checks a buffer that stores whole bottom-up frames and hands changed rectangles over top-down.
 * store's result says whether the main thread must be woken, and a take hands over what has
 * changed since the last one. The tests replay each take into a plain vector that stands for the
 * texture, then compare pixels on both sides of the rectangle edges.
 */
#include "platform/sdl/present_buffer.h"

#include <gtest/gtest.h>

#include "platform/window.h"

namespace q {
namespace {

constexpr int W = kScreenWidth, H = kScreenHeight;

FrameChange one_rect(int x, int y, int w, int h) {
    FrameChange c;
    c.add(x, y, w, h);
    return c;
}

// Applies what a take hands over to a copy, as the window's texture receives it.
bool take_into(PresentBuffer& buffer, std::vector<uint32_t>& texture) {
    // The pointer given to the callback is already at the rectangle's first pixel but still steps
    // a full W per row, so only the destination index adds r.x and r.y.
    return buffer.take([&](const uint32_t* pixels, const FrameChange::Rect& r) {
        for (int row = 0; row < r.h; ++row)
            std::copy_n(pixels + size_t(row) * W, r.w, texture.begin() + std::ptrdiff_t((r.y + row) * W + r.x));
    });
}

TEST(PresentBuffer, ABurstOfPresentsWakesTheMainThreadOnce) {
    PresentBuffer buffer;
    std::vector<uint32_t> frame(size_t(W) * H, 0xFF112233u), texture(size_t(W) * H, 0u);
    EXPECT_TRUE(buffer.store(frame.data(), FrameChange::everything()));
    frame[0] = 0xFF000000u;
    EXPECT_FALSE(buffer.store(frame.data(), FrameChange::everything()));
    ASSERT_TRUE(take_into(buffer, texture));
    EXPECT_FALSE(take_into(buffer, texture));
    // The take above emptied the buffer, so a one-pixel change is enough to ask for a wake again.
    frame[size_t(H - 1) * W] = 0xFFFFFFFFu;  // the top-left screen pixel
    EXPECT_TRUE(buffer.store(frame.data(), one_rect(0, 0, 1, 1)));
}

TEST(PresentBuffer, APresentThatChangesNoPixelWakesNothing) {
    PresentBuffer buffer;
    std::vector<uint32_t> frame(size_t(W) * H, 0xFF112233u), texture(size_t(W) * H, 0u);
    ASSERT_TRUE(buffer.store(frame.data(), FrameChange::everything()));
    ASSERT_TRUE(take_into(buffer, texture));
    EXPECT_FALSE(buffer.store(frame.data(), FrameChange::everything()));
    EXPECT_FALSE(take_into(buffer, texture));
    buffer.mark_all();  // a lost texture: everything goes again, and the next store wakes
    // The pixel named here is unchanged; the true result comes from mark_all, and the take below
    // must bring the whole image, not just this 1x1 corner.
    EXPECT_TRUE(buffer.store(frame.data(), one_rect(0, 0, 1, 1)));
    std::vector<uint32_t> fresh(size_t(W) * H, 0u);
    ASSERT_TRUE(take_into(buffer, fresh));
    EXPECT_EQ(fresh, texture);
}

TEST(PresentBuffer, RectanglesAccumulateTopDown) {
    PresentBuffer buffer;
    std::vector<uint32_t> red(size_t(W) * H, 0xFFFF0000u), blue(size_t(W) * H, 0xFF0000FFu), out(size_t(W) * H, 0u);
    buffer.store(red.data(), FrameChange::everything());
    blue[size_t(H - 1) * W + 5] = 0xFF00FF00u;  // bottom-up row 479 is the top screen row
    buffer.store(blue.data(), one_rect(0, 0, 10, 2));  // a later present of the top-left corner only
    ASSERT_TRUE(take_into(buffer, out));
    // The 10x2 rectangle covers columns 0 to 9 of rows 0 and 1: two pixels inside it are new,
    // while the first one below and the first one to its right keep the red of the earlier
    // present.
    EXPECT_EQ(out[5], 0xFF00FF00u);
    EXPECT_EQ(out[size_t(1) * W + 9], 0xFF0000FFu);
    EXPECT_EQ(out[size_t(2) * W + 0], 0xFFFF0000u);
    EXPECT_EQ(out[10], 0xFFFF0000u);
    std::vector<uint32_t> image;
    buffer.copy_image(image);
    EXPECT_EQ(image, out);
}

}  // namespace
}  // namespace q
