// The game's own save and load screens (the second script context over the
// story) clicked as a player clicks: a slot, 戻る or the right button does its
// work there and nothing else; the story stays on its page, and a load brings
// back the saved page. The boxes that come up over the screen take the mouse.
#include <gtest/gtest.h>

#include "window/rig/window_rig.h"

namespace q {
namespace {

using rig::Json;

constexpr int kSlot1X = 160, kSlot1Y = 148;  // the demo's first slot
constexpr int kBackX = 560, kBackY = 436;    // 戻る

bool second_context(const Json& d) { return d["contexts"][1]["active"] == true; }

std::string page(const Json& d) { return d["message"]["text"].get<std::string>(); }

// From the title's はじめから to the story's first page waiting for a click.
void reach_story(rig::WindowRig& w) {
    // The title's choice opens while its opening movie still plays, and a click
    // then only ends the movie: wait for both.
    ASSERT_TRUE(w.wait_until([](const Json& d) { return d["choice"]["open"] == true && d["movie"]["playing"] == false; },
                             20000))
        << "no title";
    w.click(320, 208);
    ASSERT_TRUE(w.wait_until([](const Json& d) {
        return d["message"]["waiting"] == true && page(d).find("ようこそ") != std::string::npos;
    }, 20000)) << "the story's first page did not come";
}

// Opens the save (15) or load (16) screen from the menu strip.
void open_screen(rig::WindowRig& w, int item) {
    ASSERT_TRUE(w.click_menu(item));
    ASSERT_TRUE(w.wait_until([](const Json& d) {
        return second_context(d) && d["contexts"][1]["click_position_wait"]["active"] == true;
    }, 15000)) << "the screen did not come to wait for a click";
}

void expect_same_page(rig::WindowRig& w, const Json& before) {
    Json after;
    ASSERT_TRUE(w.wait_until([](const Json& d) { return !second_context(d) && d["message"]["waiting"] == true; },
                             10000, &after));
    ASSERT_TRUE(w.wait_idle(0.05, 15000));
    after = w.dump();
    EXPECT_EQ(page(after), page(before)) << "the story moved on";
    EXPECT_EQ(after["backlog"]["pushes"], before["backlog"]["pushes"]) << "a page went into the backlog";
}

struct ScreenCase {
    const char* what;
    int item;        // 15 save, 16 load
    int x, y;        // where the click goes
    bool right;      // the right button
    int hold_ms;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.what; }

class SdlSaveScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(SdlSaveScreen, AClickThereLeavesTheStoryOnItsPage) {
    const ScreenCase& c = GetParam();
    rig::WindowRig w;
    QUELON_START_RIG(w);
    reach_story(w);
    if (HasFatalFailure()) return;
    const Json before = w.dump();
    open_screen(w, c.item);
    if (HasFatalFailure()) return;
    if (c.right) w.right_click(c.x, c.y, c.hold_ms);
    else w.click(c.x, c.y, c.hold_ms);
    expect_same_page(w, before);
    w.screenshot("after");
}

INSTANTIATE_TEST_SUITE_P(SdlWindow, SdlSaveScreen,
                         ::testing::Values(ScreenCase{"save to slot 1", 15, kSlot1X, kSlot1Y, false, 0},
                                           ScreenCase{"save to slot 1, held", 15, kSlot1X, kSlot1Y, false, 400},
                                           ScreenCase{"戻る on the save screen", 15, kBackX, kBackY, false, 0},
                                           ScreenCase{"right click on the save screen", 15, 320, 240, true, 0},
                                           ScreenCase{"right click held on the save screen", 15, 320, 240, true, 250},
                                           ScreenCase{"戻る on the load screen", 16, kBackX, kBackY, false, 0}),
                         [](const ::testing::TestParamInfo<ScreenCase>& i) { return "Case" + std::to_string(i.index); });

// Saved on the first page, moved on one page, loaded: the loaded game goes on
// from the saved page to the one after it, as a headless run does, and the
// click that picked the slot takes it no further; the story's variables are
// those of the save.
TEST(SdlSaveLoad, ALoadGoesOnFromTheSavedPage) {
    rig::WindowRig w;
    QUELON_START_RIG(w);
    reach_story(w);
    if (HasFatalFailure()) return;
    const Json saved = w.dump();
    open_screen(w, 15);
    if (HasFatalFailure()) return;
    w.click(kSlot1X, kSlot1Y);
    ASSERT_TRUE(w.wait_until([](const Json& d) { return !second_context(d) && d["save"]["writes"] >= 1; }, 10000));
    ASSERT_TRUE(w.wait_idle(0.05, 15000));
    w.click(320, 420);  // the next page
    Json next;
    ASSERT_TRUE(w.wait_until([&](const Json& d) { return page(d) != page(saved) && d["message"]["waiting"] == true; },
                             10000, &next)) << "the story did not move on";
    open_screen(w, 16);
    if (HasFatalFailure()) return;
    w.click(kSlot1X, kSlot1Y);
    Json loaded;
    ASSERT_TRUE(w.wait_until([](const Json& d) { return !second_context(d) && d["save"]["restores"] >= 1; }, 10000));
    ASSERT_TRUE(w.wait_idle(0.05, 15000));
    loaded = w.dump();
    EXPECT_EQ(page(loaded), page(next)) << "the loaded game is not on the page after the saved one";
    EXPECT_EQ(loaded["message"]["waiting"], true);
    EXPECT_EQ(loaded["contexts"][0]["scenario"], saved["contexts"][0]["scenario"]);
    EXPECT_EQ(loaded["variables"], saved["variables"]);
}

// 終了しますか？ (End) and タイトルに戻りますか？ (Esc) over the save screen take
// the mouse: いいえ closes them and the screen stays.
TEST(SdlSaveScreenBoxes, BoxesOverTheScreenTakeTheMouse) {
    for (const char* key : {"End", "Escape"}) {
        SCOPED_TRACE(key);
        rig::WindowRig w;
        QUELON_START_RIG(w);
        reach_story(w);
        if (HasFatalFailure()) return;
        open_screen(w, 15);
        if (HasFatalFailure()) return;
        w.key(key);
        const std::string box = std::string(key) == "End" ? "END" : "RESTART";
        ASSERT_TRUE(w.wait_dialog(box, 5000)) << key << " did not ask";
        ASSERT_TRUE(w.click_control("いいえ"));
        EXPECT_TRUE(w.wait_dialog("", 5000)) << box << " ignores the mouse over the save screen";
        EXPECT_TRUE(w.wait_until(second_context, 2000)) << "the save screen went away";
        EXPECT_TRUE(w.engine_running());
    }
}

}  // namespace
}  // namespace q
