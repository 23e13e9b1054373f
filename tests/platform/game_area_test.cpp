#include "platform/sdl/game_area.h"

#include <gtest/gtest.h>

#include <array>

namespace q {
namespace {

TEST(GameArea, WholeNumberScaleWhenItFitsElseFittedWithBars) {
    struct Case {
        int ww, wh, ow, oh, strip;
        int x, y, w, h, scale;
    } cases[] = {
        {640, 500, 640, 500, 20, 0, 20, 640, 480, 1},       // the initial window
        {1280, 980, 1280, 980, 20, 0, 20, 1280, 960, 2},
        {1000, 700, 1000, 700, 20, 180, 120, 640, 480, 1},  // bars all round
        {1920, 1100, 1920, 1100, 20, 320, 80, 1280, 960, 2},
        {500, 400, 500, 400, 20, 0, 22, 500, 375, 0},       // too small: fitted to the width
        {900, 300, 900, 300, 20, 263, 20, 373, 280, 0},     // fitted to the height
        {640, 500, 1280, 1000, 20, 0, 40, 1280, 960, 2},    // high density: 2 pixels per unit
        {640, 480, 640, 480, 0, 0, 0, 640, 480, 1},         // no strip (full screen)
        {640, 20, 640, 20, 20, 0, 0, 0, 0, 0},              // nothing left below the strip
    };
    for (const Case& c : cases) {
        GameArea a = compute_game_area(c.ww, c.wh, c.ow, c.oh, c.strip);
        EXPECT_EQ((std::array{a.x, a.y, a.w, a.h, a.scale}), (std::array{c.x, c.y, c.w, c.h, c.scale}))
            << c.ww << "x" << c.wh << " output " << c.ow << "x" << c.oh;
    }
}

TEST(GameArea, WindowPointsMapToClientCoordinates) {
    struct Case {
        int ww, wh, ow, oh;
        int wx, wy;
        bool inside;
        int32_t cx, cy;
    } cases[] = {
        {640, 500, 640, 500, 0, 20, true, 0, 0},
        {640, 500, 640, 500, 639, 499, true, 639, 479},
        {640, 500, 640, 500, 100, 10, false, 100, 0},     // on the strip, clamped
        {1280, 980, 1280, 980, 3, 23, true, 1, 1},        // scale 2
        {1280, 980, 1280, 980, 1279, 979, true, 639, 479},
        {1000, 700, 1000, 700, 179, 300, false, 0, 180},  // left bar
        {1000, 700, 1000, 700, 819, 599, true, 639, 479},
        {1000, 700, 1000, 700, 820, 599, false, 639, 479},
        {1000, 700, 1000, 700, 900, 650, false, 639, 479},
        {640, 500, 1280, 1000, 10, 30, true, 10, 10},     // high density: one unit is two pixels
        {500, 400, 500, 400, 250, 209, true, 320, 239},   // fitted at 500/640
    };
    for (const Case& c : cases) {
        GameArea a = compute_game_area(c.ww, c.wh, c.ow, c.oh, 20);
        int32_t cx = -1, cy = -1;
        EXPECT_EQ(window_to_client(a, c.wx, c.wy, cx, cy), c.inside) << c.wx << "," << c.wy;
        EXPECT_EQ(cx, c.cx) << c.ww << "x" << c.wh << " at " << c.wx << "," << c.wy;
        EXPECT_EQ(cy, c.cy) << c.ww << "x" << c.wh << " at " << c.wx << "," << c.wy;
    }
}

}  // namespace
}  // namespace q
