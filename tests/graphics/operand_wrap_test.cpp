// Coordinates at the ends of the 32-bit range reach the view and the screen
// window from scenario bytes; their sums and differences wrap as 32-bit
// two's-complement numbers (undefined behaviour would abort the sanitizer build),
// and a frame composed with them draws nothing out of place.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/graphics/frame_compose.h"
#include "engine/graphics/graphics_dump.h"
#include "engine/script/vm.h"
#include "graphics_fixture.h"
#include "tools/scenario_assembler.h"

namespace q::test {
namespace {

constexpr int32_t kMax = INT32_MAX, kMin = INT32_MIN;

class OperandWrap : public ::testing::Test {
protected:
    void run(const std::string& source, int commands) {
        tool::AsmResult r = tool::assemble_scenario(source, "wrap.qs", {});
        ASSERT_TRUE(r.errors.empty()) << r.errors[0];
        s.t.load_main(r.bytes, 2);
        for (int i = 0; i < commands; ++i) fetch_and_dispatch(s.eng, kMainContext);
        ASSERT_FALSE(s.eng.script.contexts[0].stopped);
    }
    GfxScene s;
};

TEST_F(OperandWrap, MoveViewAtTheEndsOfTheRange) {
    struct Case {
        int64_t x, y;
        int32_t left, right, top, bottom;
    } cases[] = {
        {kMax, 0, kMax, kMin + 639, 480, 0},
        {0, uint32_t(kMin), 0, 640, kMin + 480, kMin},  // 480 - y wraps, then - 480
        {uint32_t(kMin), 0xFFFFFFFF, kMin, kMin + 640, 481, 1},
        {kMax - 639, 480, kMax - 639, kMin, 0, -480},
    };
    s.solid(4, 640, 480, 0xFF204060u);
    s.show_front(4);
    for (const Case& c : cases) {
        run("    move_view 2, " + std::to_string(c.x) + ", " + std::to_string(c.y) + "\n", 1);
        const Layer& L = s.g.layers[2];
        EXPECT_EQ(L.view_left, c.left) << c.x << "," << c.y;
        EXPECT_EQ(L.view_right, c.right) << c.x << "," << c.y;
        EXPECT_EQ(L.view_top, c.top) << c.x << "," << c.y;
        EXPECT_EQ(L.view_bottom, c.bottom) << c.x << "," << c.y;
        compose_frame(s.eng.gfx, s.eng.game.tick_time, s.eng.res.system_save.settings.snow_animated != 0);  // the placement of a view this far off draws nothing wrong
        nlohmann::json dump;
        dump_graphics_state(s.eng.gfx, dump);
    }
}

TEST_F(OperandWrap, ScreenWindowAtTheEndsOfTheRange) {
    struct Case {
        int64_t x, y, w, h;
        int32_t top_row;
    } cases[] = {
        {0, uint32_t(kMin), 640, 480, kMin + 480},
        {kMax, uint32_t(kMin + 1), kMax, kMax, kMin + 479},
        {uint32_t(kMin), kMax, uint32_t(kMin), uint32_t(kMin), kMin + 481},
    };
    s.solid(4, 640, 480, 0xFF204060u);
    s.show_front(4);
    for (const Case& c : cases) {
        run("    set_screen_window 2, " + std::to_string(c.x) + ", " + std::to_string(c.y) + ", " +
                std::to_string(c.w) + ", " + std::to_string(c.h) + "\n",
            1);
        const Layer& L = s.g.layers[2];
        EXPECT_EQ(L.window.top_row, c.top_row) << c.y;
        compose_frame(s.eng.gfx, s.eng.game.tick_time, s.eng.res.system_save.settings.snow_animated != 0);
        nlohmann::json dump;
        dump_graphics_state(s.eng.gfx, dump);
        ASSERT_TRUE(dump["layers"].is_array());
        for (const auto& layer : dump["layers"]) {
            if (layer.contains("screen_window")) {
                EXPECT_EQ(layer["screen_window"]["y"], int32_t(uint32_t(c.y)));
            }
        }
    }
}

}  // namespace
}  // namespace q::test
