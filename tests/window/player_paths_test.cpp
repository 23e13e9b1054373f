// The paths a player takes through the window, each with and without a window
// manager and at 1x and 2x: what the player sees changes as it should, the
// window answers within a second after it and the engine comes back to idle.
// (The number boxes, the save and load screens and the display changes have
// cases of their own beside this file.)
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <tuple>

#include "window/rig/window_rig.h"

namespace q {
namespace {

using rig::Json;
namespace fs = std::filesystem;

bool on_story_page(const Json& d) {
    return d["message"]["waiting"] == true && d["message"]["text"].get<std::string>().find("ようこそ") != std::string::npos;
}

// From the title's はじめから to the story's first page.
void reach_story(rig::WindowRig& w) {
    // The title's choice opens while its opening movie still plays, and a click
    // then only ends the movie: wait for both.
    ASSERT_TRUE(w.wait_until([](const Json& d) { return d["choice"]["open"] == true && d["movie"]["playing"] == false; },
                             20000))
        << "no title";
    w.click(320, 208);
    ASSERT_TRUE(w.wait_until(on_story_page, 20000)) << "the story's first page did not come";
}

void end_box_no(rig::WindowRig& w) {
    ASSERT_TRUE(w.click_menu(11));
    ASSERT_TRUE(w.wait_dialog("END", 5000)) << "終了 did not ask";
    ASSERT_TRUE(w.click_control("いいえ"));
    ASSERT_TRUE(w.wait_dialog("", 5000)) << "いいえ did not close END";
    EXPECT_TRUE(w.engine_running());
}

void end_box_yes(rig::WindowRig& w) {
    w.key("End");
    ASSERT_TRUE(w.wait_dialog("END", 5000)) << "End did not ask";
    ASSERT_TRUE(w.click_control("はい"));
    EXPECT_EQ(w.wait_engine_exit(15000), 0) << "はい did not end the game";
}

void restart_box_over_story(rig::WindowRig& w) {
    reach_story(w);
    if (::testing::Test::HasFatalFailure()) return;
    w.key("Escape");
    ASSERT_TRUE(w.wait_dialog("RESTART", 5000)) << "Esc on the story did not ask";
    ASSERT_TRUE(w.click_control("いいえ"));
    ASSERT_TRUE(w.wait_dialog("", 5000)) << "いいえ did not close RESTART";
    EXPECT_TRUE(on_story_page(w.dump())) << "the story moved";
}

void title_item(rig::WindowRig& w) {
    reach_story(w);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(w.click_menu(12));
    ASSERT_TRUE(w.wait_dialog("RESTART", 5000)) << "ﾀｲﾄﾙ did not ask";
    ASSERT_TRUE(w.click_control("はい"));
    EXPECT_TRUE(w.wait_until([](const Json& d) { return d["choice"]["open"] == true; }, 20000))
        << "はい did not go back to the title";
}

void auto_item(rig::WindowRig& w) {
    ASSERT_TRUE(w.click_menu(17));
    ASSERT_TRUE(w.wait_until([](const Json& d) { return d["auto"]["on"] == true; }, 5000)) << "ｵｰﾄ did not turn auto on";
    ASSERT_TRUE(w.click_menu(17));
    EXPECT_TRUE(w.wait_until([](const Json& d) { return d["auto"]["on"] == false; }, 5000)) << "ｵｰﾄ did not turn it off";
}

void skip_item(rig::WindowRig& w) {
    reach_story(w);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(w.click_menu(14));
    EXPECT_TRUE(w.wait_until([](const Json& d) {
        return d["skip"]["menu"] == true || d["message"]["text"].get<std::string>().find("ようこそ") == std::string::npos;
    }, 5000)) << "早送り did not fast-forward";
    w.click(320, 240);  // a click ends it
    EXPECT_TRUE(w.wait_until([](const Json& d) { return d["skip"]["menu"] == false; }, 5000)) << "a click did not end it";
}

// Every tab of 設定 in turn, then ｷｬﾝｾﾙ.
void option_tabs(rig::WindowRig& w) {
    ASSERT_TRUE(w.click_menu(18));
    ASSERT_TRUE(w.wait_dialog("OPTION"));
    for (const char* tab : {"メッセージウィンドウ", "サウンド", "バージョン情報", "表示", "システム"}) {
        ASSERT_TRUE(w.click_control(tab)) << tab;
        EXPECT_TRUE(w.wait_until([&](const Json& d) { return rig::get(d, "dialog", "controls", tab) == true; }, 5000))
            << "the tab " << tab << " was not taken";
    }
    ASSERT_TRUE(w.click_control("ｷｬﾝｾﾙ"));
    EXPECT_TRUE(w.wait_dialog("", 5000));
}

// A radio button and ｷｬﾝｾﾙ, which puts the setting back.
void option_radio_cancel(rig::WindowRig& w) {
    const char* radio = "早送りできるようにする";
    ASSERT_TRUE(w.click_menu(18));
    ASSERT_TRUE(w.wait_dialog("OPTION"));
    ASSERT_TRUE(w.click_control("システム"));
    const bool before = w.dump()["dialog"]["controls"][radio];
    const char* other = "読み逃さないように、早送りできなくする";
    ASSERT_TRUE(w.click_control(before ? other : radio));
    ASSERT_TRUE(w.wait_until([&](const Json& d) { return rig::get(d, "dialog", "controls", radio) == !before; }, 5000))
        << "the radio button was not taken";
    ASSERT_TRUE(w.click_control("ｷｬﾝｾﾙ"));
    ASSERT_TRUE(w.wait_dialog("", 5000));
    ASSERT_TRUE(w.click_menu(18));
    ASSERT_TRUE(w.wait_dialog("OPTION"));
    EXPECT_EQ(w.dump()["dialog"]["controls"][radio], before) << "ｷｬﾝｾﾙ did not put the setting back";
    w.key("Escape");
    EXPECT_TRUE(w.wait_dialog("", 5000));
}

// A click near the left end of the ＢＧＭ slider moves it down, and OK keeps it.
void option_slider(rig::WindowRig& w) {
    ASSERT_TRUE(w.click_menu(18));
    ASSERT_TRUE(w.wait_dialog("OPTION"));
    ASSERT_TRUE(w.click_control("サウンド"));
    Json box;
    ASSERT_TRUE(w.wait_until([&](const Json& d) {
        box = rig::get(d, "window", "controls", std::string("ＢＧＭ"));
        return !box.is_null();
    }, 5000));
    ASSERT_TRUE(box.is_array()) << box;
    w.click_window(int(box[0]) + 3, int(box[1]) + int(box[3]) / 2);
    Json d;
    EXPECT_TRUE(w.wait_until([](const Json& j) { return rig::get(j, "dialog", "controls", "ＢＧＭ") < 2000; }, 5000, &d))
        << "the slider is at " << rig::get(d, "dialog", "controls", "ＢＧＭ");
    EXPECT_EQ(rig::get(d, "dialog", "controls", "ＢＧＭ edit"), std::to_string(int(rig::get(d, "dialog", "controls", "ＢＧＭ")) / 100));
    ASSERT_TRUE(w.click_control("OK"));
    EXPECT_TRUE(w.wait_dialog("", 5000));
}

// The opening movie ends at a click.
void movie_click(rig::WindowRig& w) {
    if (!w.wait_until([](const Json& d) { return d["movie"]["playing"] == true; }, 5000))
        GTEST_SKIP() << "the opening movie was not playing at the start";
    w.click(320, 240);
    EXPECT_TRUE(w.wait_until([](const Json& j) { return j["movie"]["playing"] == false; }, 5000))
        << "the click did not skip the movie";
}

// F12 writes the picture the player sees into ~/Pictures/quelon34.
void f12(rig::WindowRig& w) {
    const fs::path folder = w.out_dir() / "Pictures/quelon34";
    w.key("F12");
    EXPECT_TRUE(rig::WindowRig::poll([&] {
        std::error_code ec;
        return fs::is_directory(folder, ec) && !fs::is_empty(folder, ec);
    }, 5000)) << "F12 wrote nothing into " << folder;
}

// Full screen by the menu; the strip at the top edge brings ｳｨﾝﾄﾞｳ back.
void full_screen_and_back(rig::WindowRig& w) {
    ASSERT_TRUE(w.click_menu(13));
    ASSERT_TRUE(w.wait_until([](const Json& d) { return d["fullscreen"] == true && d["window"]["full_screen"] == true; }));
    w.move_window(300, 0);
    ASSERT_TRUE(w.wait_until([](const Json& d) { return d["popup"] == true; }, 5000)) << "no strip at the top edge";
    ASSERT_TRUE(w.click_menu(22));
    EXPECT_TRUE(w.wait_until([](const Json& d) { return d["fullscreen"] == false && d["window"]["full_screen"] == false; },
                             5000)) << "ｳｨﾝﾄﾞｳ did not go back to the window";
}

struct PathCase {
    const char* name;
    void (*run)(rig::WindowRig&);
    bool ends_game = false;
};

const PathCase kPaths[] = {
    {"EndBoxNo", end_box_no},
    {"EndBoxYes", end_box_yes, true},
    {"RestartBoxOverTheStory", restart_box_over_story},
    {"TitleItem", title_item},
    {"AutoItem", auto_item},
    {"SkipItem", skip_item},
    {"OptionTabs", option_tabs},
    {"OptionRadioAndCancel", option_radio_cancel},
    {"OptionSlider", option_slider},
    {"MovieSkippedByAClick", movie_click},
    {"F12", f12},
    {"FullScreenAndBack", full_screen_and_back},
};

using PathParam = std::tuple<int, bool, int>;  // case, window manager, scale

class SdlPlayerPaths : public ::testing::TestWithParam<PathParam> {};

TEST_P(SdlPlayerPaths, Works) {
    const auto [index, window_manager, scale] = GetParam();
    const PathCase& c = kPaths[index];
    rig::WindowRig w({.window_manager = window_manager, .scale = scale});
    QUELON_START_RIG(w);
    c.run(w);
    if (HasFatalFailure() || IsSkipped()) return;
    if (c.ends_game) return;
    EXPECT_TRUE(w.answers_within(1000)) << "the window does not answer";
    EXPECT_TRUE(w.wait_idle(0.02, 20000)) << "the engine does not come back to idle";
}

INSTANTIATE_TEST_SUITE_P(SdlWindow, SdlPlayerPaths,
                         ::testing::Combine(::testing::Range(0, int(std::size(kPaths))), ::testing::Bool(),
                                            ::testing::Values(1, 2)),
                         [](const ::testing::TestParamInfo<PathParam>& i) {
                             return std::string(kPaths[std::get<0>(i.param)].name) +
                                    (std::get<1>(i.param) ? "WithWm" : "NoWm") + "Scale" +
                                    std::to_string(std::get<2>(i.param));
                         });

}  // namespace
}  // namespace q
