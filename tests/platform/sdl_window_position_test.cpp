// A window position from the system save at the ends of the 32-bit range opens
// the window centred instead of overflowing the corner arithmetic.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "platform/sdl/sdl_window.h"

namespace q {
namespace {

TEST(SdlWindowPosition, SavedPositionsAtTheEndsOfTheRangeOpen) {
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d) GTEST_SKIP() << "no display";
    for (auto [x, y] : {std::pair{INT32_MAX, INT32_MAX}, std::pair{INT32_MIN, INT32_MIN}, std::pair{INT32_MAX - 8, 0}}) {
        SdlWindow window;
        Status opened = window.open(WindowConfig{"position", x, y});
        ASSERT_TRUE(opened) << opened.message();
        int32_t px = 0, py = 0;
        window.position(px, py);
        EXPECT_GT(px, -100) << x;
        EXPECT_LT(px, 4000) << x;
        window.close();
    }
}

}  // namespace
}  // namespace q
