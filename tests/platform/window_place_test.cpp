// The saved window position is used only where a display shows the window's
// corner; any number read from the system save, up to the ends of the 32-bit
// range, is judged without overflowing.
#include "platform/sdl/window_place.h"

#include <gtest/gtest.h>

#include <climits>

namespace q {
namespace {

TEST(WindowPlace, SavedPositionsFromAnywhereInTheRange) {
    const std::vector<DisplayRect> one = {{0, 0, 1280, 1024}};
    const std::vector<DisplayRect> two = {{0, 0, 1280, 1024}, {1280, -200, 1920, 1080}};
    struct Case {
        const std::vector<DisplayRect>* displays;
        int32_t x, y;
        bool shown;
    } cases[] = {
        {&one, 100, 100, true},
        {&one, -16, -16, true},  // the corner point lands on (0, 0)
        {&one, -17, 0, false},
        {&one, 1263, 1007, true},
        {&one, 1264, 0, false},
        {&one, INT32_MAX, 0, false},
        {&one, 0, INT32_MAX, false},
        {&one, INT32_MIN, INT32_MIN, false},
        {&one, INT32_MAX - 15, INT32_MAX - 15, false},
        {&two, 2000, -150, true},
        {&two, 2000, INT32_MIN, false},
        {&two, INT32_MAX, INT32_MAX, false},
    };
    for (const Case& c : cases) {
        int x = -1, y = -1;
        EXPECT_EQ(saved_position_shown(c.x, c.y, *c.displays, x, y), c.shown) << c.x << "," << c.y;
        if (c.shown) {
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
        }
    }
    int x, y;
    EXPECT_FALSE(saved_position_shown(0, 0, {}, x, y)) << "no display: centred";
}

}  // namespace
}  // namespace q
