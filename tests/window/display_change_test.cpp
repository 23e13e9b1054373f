// The window after a change of its display: a live scale change with the
// option dialog open, and full screen's pop-up strip brought up by Alt or by
// the top edge, with and without a window manager.
#include <gtest/gtest.h>

#include "window/rig/window_rig.h"

namespace q {
namespace {

using rig::Json;

class SdlDisplayChange : public ::testing::TestWithParam<bool> {};

// 表示 → ２倍 with the dialog open: the dialog, now twice as large, still takes
// the mouse (a tab, a radio, then ｷｬﾝｾﾙ).
TEST_P(SdlDisplayChange, TheOpenDialogTakesTheMouseAfterALiveScaleChange) {
    rig::WindowRig w({.window_manager = GetParam()});
    QUELON_START_RIG(w);
    ASSERT_TRUE(w.click_menu(18));
    ASSERT_TRUE(w.wait_dialog("OPTION"));
    ASSERT_TRUE(w.click_control("表示"));
    ASSERT_TRUE(w.wait_until([](const Json& d) { return rig::get(d, "dialog", "controls", "表示") == true; }, 5000));
    ASSERT_TRUE(w.click_control("２倍 (1280×960)"));
    ASSERT_TRUE(w.wait_until([](const Json& d) { return d["window"]["picture"][2] == 1280; }))
        << "the window did not take the 2x scale";
    ASSERT_TRUE(w.click_control("サウンド"));
    EXPECT_TRUE(w.wait_until([](const Json& d) { return rig::get(d, "dialog", "controls", "サウンド") == true; }, 5000))
        << "the dialog ignores the mouse after the scale change";
    ASSERT_TRUE(w.click_control("ｷｬﾝｾﾙ"));
    EXPECT_TRUE(w.wait_dialog("", 5000));
    EXPECT_TRUE(w.answers_within(1000));
}

// Alt held brings the strip up; the player goes up to it, lets Alt go (the
// strip stays while the pointer is on it) and clicks ｳｨﾝﾄﾞｳ or 終了. Without a
// window manager the click may come with Alt still held too (a window manager
// takes Alt+click for moving windows).
struct AltCase {
    int item;          // 22 ｳｨﾝﾄﾞｳ, 20 終了
    bool alt_held;     // Alt still held while clicking
};

void alt_strip_click(bool window_manager, const AltCase& c) {
    rig::WindowRig w({.window_manager = window_manager});
    QUELON_START_RIG(w);
    ASSERT_TRUE(w.click_menu(13));
    ASSERT_TRUE(w.wait_until([](const Json& d) { return d["fullscreen"] == true && d["window"]["full_screen"] == true; }));
    w.move(320, 240);
    w.key_down("Alt_L");
    Json box;
    ASSERT_TRUE(w.wait_until([&](const Json& d) {
        for (const Json& item : d["window"]["menu"])
            if (item["id"] == c.item) box = item["box"];
        return d["popup"] == true && !box.is_null();
    }, 5000)) << "Alt did not bring the strip up";
    const int x = int(box[0]) + int(box[2]) / 2, y = int(box[1]) + int(box[3]) / 2;
    w.move_window(x, y);
    if (!c.alt_held) w.key_up("Alt_L");
    ASSERT_TRUE(w.wait_until([](const Json& d) { return d["popup"] == true; }, 5000)) << "the strip went away";
    w.click_window(x, y);
    if (c.alt_held) w.key_up("Alt_L");
    if (c.item == 22)
        EXPECT_TRUE(w.wait_until([](const Json& d) { return d["fullscreen"] == false; }, 5000))
            << "ｳｨﾝﾄﾞｳ on the strip was not taken";
    else
        EXPECT_TRUE(w.wait_dialog("END", 5000)) << "終了 on the strip was not taken";
    EXPECT_TRUE(w.answers_within(1000));
}

TEST_P(SdlDisplayChange, TheStripBroughtUpByAltTakesClicks) {
    for (const AltCase& c : {AltCase{22, false}, AltCase{20, false}, AltCase{22, true}, AltCase{20, true}}) {
        if (c.alt_held && GetParam()) continue;
        SCOPED_TRACE(std::string(c.item == 22 ? "ｳｨﾝﾄﾞｳ" : "終了") + (c.alt_held ? ", Alt held" : ", Alt let go"));
        alt_strip_click(GetParam(), c);
    }
}

// The strip at the top edge: 終了 asks 終了しますか？.
TEST_P(SdlDisplayChange, TheStripAtTheTopEdgeTakesClicks) {
    rig::WindowRig w({.window_manager = GetParam()});
    QUELON_START_RIG(w);
    ASSERT_TRUE(w.click_menu(13));
    ASSERT_TRUE(w.wait_until([](const Json& d) { return d["fullscreen"] == true && d["window"]["full_screen"] == true; }));
    w.move_window(400, 0);
    ASSERT_TRUE(w.wait_until([](const Json& d) { return d["popup"] == true; }, 5000)) << "the top edge did not bring the strip up";
    ASSERT_TRUE(w.click_menu(20));
    EXPECT_TRUE(w.wait_dialog("END", 5000)) << "終了 on the strip was not taken";
}

INSTANTIATE_TEST_SUITE_P(SdlWindow, SdlDisplayChange, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "WithWm" : "NoWm"; });

}  // namespace
}  // namespace q
