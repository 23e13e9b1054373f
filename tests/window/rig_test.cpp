// The rig itself: it starts the engine in a window on its own display, the
// engine answers a dump with the window's layout, input reaches it, and
// screenshots show the window.
#include <gtest/gtest.h>

#include "window/rig/window_rig.h"

namespace q {
namespace {

using rig::Json;

struct RigCase {
    bool window_manager;
    int scale;
};

void PrintTo(const RigCase& c, std::ostream* os) {
    *os << (c.window_manager ? "with a window manager" : "without a window manager") << ", scale " << c.scale;
}

class SdlRig : public ::testing::TestWithParam<RigCase> {};

TEST_P(SdlRig, ShowsTheGameAnswersDumpsAndTakesInput) {
    rig::WindowRig w({.window_manager = GetParam().window_manager, .scale = GetParam().scale});
    QUELON_START_RIG(w);
    Json d = w.dump();
    ASSERT_FALSE(d.is_null());
    const Json& picture = d["window"]["picture"];
    EXPECT_EQ(picture[2], 640 * GetParam().scale);
    EXPECT_EQ(picture[3], 480 * GetParam().scale);
    // Every item of the strip is drawn on the window, the last one too (to a
    // pixel or two of rounding in its blank end).
    EXPECT_EQ(d["window"]["menu"].size(), d["menu"].size());
    for (const Json& item : d["window"]["menu"])
        EXPECT_LE(int(item["box"][0]) + int(item["box"][2]), int(d["window"]["size"][0]) + 2) << "item " << item["id"];
    EXPECT_TRUE(d["dialog"].is_null());

    // The menu strip's 設定 opens the option dialog; Esc closes it.
    ASSERT_TRUE(w.click_menu(18));
    ASSERT_TRUE(w.wait_dialog("OPTION")) << w.engine_log();
    EXPECT_TRUE(w.answers_within(1000));
    rig::Image shown = w.grab();
    EXPECT_EQ(shown.w, int(d["window"]["size"][0]));
    EXPECT_FALSE(w.screenshot("option").empty());
    w.screenshot("option");
    w.key("Escape");
    ASSERT_TRUE(w.wait_dialog(""));
    EXPECT_TRUE(w.wait_changed(shown, 0, 0, shown.w, shown.h));
    EXPECT_TRUE(w.wait_idle(0.02)) << "the engine does not come back to idle";
}

INSTANTIATE_TEST_SUITE_P(SdlWindow, SdlRig,
                         ::testing::Values(RigCase{false, 1}, RigCase{true, 1}, RigCase{false, 2}, RigCase{true, 2}),
                         [](const ::testing::TestParamInfo<RigCase>& i) {
                             return std::string(i.param.window_manager ? "WithWm" : "NoWm") + "Scale" +
                                    std::to_string(i.param.scale);
                         });

}  // namespace
}  // namespace q
