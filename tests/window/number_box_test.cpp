// The option dialog's number boxes typed into as a player does: a value out of
// range is clamped as the headless `dialog LABEL edit VALUE` clamps it, the box
// shows the clamped value, and the window keeps answering (Esc within a second,
// the processor back to idle).
#include <gtest/gtest.h>

#include "window/rig/window_rig.h"

namespace q {
namespace {

using rig::Json;

struct NumberCase {
    const char* tab;
    const char* row;     // the trackbar row's label
    const char* typed;   // typed after the box's text (End, then these keys)
    const char* shown;   // what the box shows afterwards
    int slider;          // the row's trackbar afterwards
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.row << " += " << c.typed; }

class SdlNumberBox : public ::testing::TestWithParam<NumberCase> {};

// Opens 設定 on the tab and puts the keyboard in the row's box.
void open_box(rig::WindowRig& w, const NumberCase& c) {
    ASSERT_TRUE(w.click_menu(18));
    ASSERT_TRUE(w.wait_dialog("OPTION"));
    ASSERT_TRUE(w.click_control(c.tab));
    const std::string edit = std::string(c.row) + " edit";
    ASSERT_TRUE(w.wait_until([&](const Json& d) { return d["window"]["controls"].contains(edit); }, 5000))
        << "the " << c.tab << " tab did not show " << edit;
    ASSERT_TRUE(w.click_control(edit));
    ASSERT_TRUE(w.wait_focus(edit, 5000)) << edit << " did not take the keyboard";
}

TEST_P(SdlNumberBox, OutOfRangeClampsAndTheWindowStillAnswers) {
    const NumberCase& c = GetParam();
    rig::WindowRig w;
    QUELON_START_RIG(w);
    open_box(w, c);
    if (HasFatalFailure()) return;
    const std::string edit = std::string(c.row) + " edit";
    w.key("End");
    w.type(c.typed);
    Json d;
    EXPECT_TRUE(w.wait_until([&](const Json& j) { return rig::get(j, "dialog", "controls", edit) == c.shown; }, 5000, &d))
        << "the box shows " << rig::get(d, "dialog", "controls", edit);
    EXPECT_EQ(rig::get(d, "dialog", "controls", c.row), c.slider);
    EXPECT_TRUE(w.answers_within(1000)) << "the main thread is stuck";
    EXPECT_TRUE(w.wait_idle(0.05, 10000)) << "the engine spins with the box clamped";
    w.screenshot("clamped");
    const auto t0 = std::chrono::steady_clock::now();
    w.key("Escape");
    EXPECT_TRUE(w.wait_dialog("", 1000)) << "Esc did not close the dialog within a second";
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(1500));
}

INSTANTIATE_TEST_SUITE_P(SdlWindow, SdlNumberBox,
                         ::testing::Values(NumberCase{"サウンド", "ＢＧＭ", "0", "100", 10000},
                                           NumberCase{"サウンド", "効果音", "00", "100", 10000},
                                           NumberCase{"サウンド", "声", "9", "100", 10000},
                                           NumberCase{"サウンド", "マスター", "00", "100", 65535},
                                           NumberCase{"メッセージウィンドウ", "表示間隔", "999", "100", 100},
                                           NumberCase{"メッセージウィンドウ", "Ｒｅｄ", "999", "255", 255},
                                           NumberCase{"メッセージウィンドウ", "透明度", "999", "100", 100}),
                         [](const ::testing::TestParamInfo<NumberCase>& i) { return "Case" + std::to_string(i.index); });

// Ctrl+A selects the box's text, so that what is typed replaces it.
TEST(SdlNumberBoxKeys, CtrlASelectsTheText) {
    rig::WindowRig w;
    QUELON_START_RIG(w);
    const NumberCase c{"サウンド", "ＢＧＭ", "", "", 0};
    open_box(w, c);
    if (HasFatalFailure()) return;
    w.key("ctrl+a");
    w.type("42");
    Json d;
    EXPECT_TRUE(w.wait_until([](const Json& j) { return rig::get(j, "dialog", "controls", "ＢＧＭ edit") == "42"; }, 5000, &d))
        << "the box shows " << rig::get(d, "dialog", "controls", "ＢＧＭ edit");
    EXPECT_EQ(rig::get(d, "dialog", "controls", "ＢＧＭ"), 4200);
}

}  // namespace
}  // namespace q
