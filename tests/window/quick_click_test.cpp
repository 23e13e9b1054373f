// A press and release that arrive together, as a quick click or a touchpad tap
// sends them, act as a click on the window's own controls: the menu strip and
// a dialog's buttons.
#include <gtest/gtest.h>

#include "window/rig/window_rig.h"

namespace q {
namespace {

using rig::Json;

// END (the strip's 終了) answered いいえ by a click with no hold, ten times over:
// each must close the box, and the game goes on.
TEST(SdlQuickClick, EndBoxAnswersAClickWithoutHold) {
    rig::WindowRig w;
    QUELON_START_RIG(w);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(w.click_menu(11)) << "round " << i;
        ASSERT_TRUE(w.wait_dialog("END", 5000)) << "round " << i << ": the strip's 終了 was not taken";
        ASSERT_TRUE(w.wait_until([](const Json& d) { return d["window"]["controls"].contains("いいえ"); }, 5000));
        ASSERT_TRUE(w.click_control("いいえ"));
        ASSERT_TRUE(w.wait_dialog("", 5000)) << "round " << i << ": いいえ was not taken";
    }
    EXPECT_TRUE(w.engine_running());
}

}  // namespace
}  // namespace q
