/*
 * Checks how PresentBuffer merges presents between takes: store() returns true for the first store
 * after a take and false for the next, so one wake-up covers a burst, and take() hands out the
 * merged top-down picture once.
 */
#include "platform/sdl/present_buffer.h"

#include <gtest/gtest.h>

#include "platform/window.h"

namespace q {
namespace {

constexpr int W = kScreenWidth, H = kScreenHeight;

TEST(PresentBuffer, ABurstOfPresentsWakesTheMainThreadOnce) {
    PresentBuffer buffer;
    std::vector<uint32_t> frame(size_t(W) * H, 0xFF112233u), out;
    EXPECT_FALSE(buffer.take(out));
    EXPECT_TRUE(buffer.store(frame.data(), 0, 0, W, H));
    EXPECT_FALSE(buffer.store(frame.data(), 0, 0, W, H));
    ASSERT_TRUE(buffer.take(out));
    EXPECT_FALSE(buffer.take(out));
    EXPECT_TRUE(buffer.store(frame.data(), 0, 0, 1, 1));
}

TEST(PresentBuffer, RectanglesAccumulateTopDown) {
    PresentBuffer buffer;
    std::vector<uint32_t> red(size_t(W) * H, 0xFFFF0000u), blue(size_t(W) * H, 0xFF0000FFu), out;
    buffer.store(red.data(), 0, 0, W, H);
    blue[size_t(H - 1) * W + 5] = 0xFF00FF00u;  // bottom-up row 479 is the top screen row
    // Columns 0-9 of rows 0-1 are replaced, so (0, 2) and (10, 0) must stay red.
    buffer.store(blue.data(), 0, 0, 10, 2);      // a later present of the top-left corner only
    ASSERT_TRUE(buffer.take(out));
    EXPECT_EQ(out[5], 0xFF00FF00u);
    EXPECT_EQ(out[size_t(1) * W + 9], 0xFF0000FFu);
    EXPECT_EQ(out[size_t(2) * W + 0], 0xFFFF0000u);
    EXPECT_EQ(out[10], 0xFFFF0000u);
}

}  // namespace
}  // namespace q
