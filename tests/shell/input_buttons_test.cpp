// Mouse buttons and the wheel: exclusivity of the held flags, the right
// button's hold that starts held skip, the hot spots and the window drag.
#include "engine/session/menu.h"
#include "text/text_fixture.h"

namespace q {
namespace {

using test::TextEngine;
using test::TextScript;

// Starts each test on the first of three pages, already waiting for a click. Reading unread text
// by skipping is switched on, so a skip is not stopped by the page being new.
struct ButtonsOnAWaitingPage : ::testing::Test {
    TextEngine t;
    void SetUp() override {
        t.settings().skip_unread = 1;
        t.begin(TextScript().text("あ").wait(1).text("い").wait(2).text("う").wait(3).hold());
        t.run_for(20);
        ASSERT_TRUE(t.msg().waiting);
    }
    // Each advance pushes the page being left into the backlog, so this count tells how many times
    // the text has moved on.
    uint32_t pushes() { return t.eng->text.backlog.pushes; }
};

TEST_F(ButtonsOnAWaitingPage, LeftThenRightThenBothReleasedActsOnce) {
    t.send(EventType::LButtonDown, 300, 200);
    t.send(EventType::RButtonDown, 300, 200);
    EXPECT_FALSE(t.session().held_rbutton) << "the right flag is not set while the left is held";
    t.send(EventType::LButtonUp, 300, 200);
    t.send(EventType::RButtonUp, 300, 200);
    EXPECT_EQ(pushes(), 1u);
    // 600 ms is longer than the 500 ms hold, which shows that the ignored right press did not
    // start a hold that fires later.
    t.run_for(600);
    EXPECT_FALSE(t.session().held_skip);
    EXPECT_EQ(pushes(), 1u);
}

TEST_F(ButtonsOnAWaitingPage, HoldingTheRightButtonSkipsOnlyAfterMoreThan500Ms) {
    struct Case {
        uint32_t hold_ms;
        bool skipping;
    } cases[] = {{400, false}, {600, true}};
    for (const Case& c : cases) {
        // Each case has its own engine, because a skip that starts moves the text past the page
        // the next case needs.
        TextEngine e;
        e.settings().skip_unread = 1;
        e.begin(TextScript().text("あ").wait(1).text("い").wait(2).hold());
        e.run_for(20);
        e.send(EventType::RButtonDown, 300, 200);
        e.run_for(c.hold_ms);
        EXPECT_EQ(e.session().held_skip != 0, c.skipping) << c.hold_ms << " ms";
        // Only zero or non-zero is compared, as a running skip may pass more than one page in the
        // time given.
        EXPECT_EQ(e.eng->text.backlog.pushes != 0, c.skipping) << c.hold_ms << " ms";
        e.send(EventType::RButtonUp, 300, 200);
        EXPECT_FALSE(e.session().held_skip) << "the release ends held skip";
    }
}

TEST_F(ButtonsOnAWaitingPage, TheRightHoldDoesNotStartWhileSkippingIsForbidden) {
    t.session().skip_allowed = false;
    t.send(EventType::RButtonDown, 300, 200);
    t.session().skip_allowed = true;  // allowing it again does not start the hold
    // 700 ms would be enough for a hold begun at the press, so permission is evidently judged when
    // the button goes down.
    t.run_for(700);
    EXPECT_FALSE(t.session().held_skip);
}

TEST_F(ButtonsOnAWaitingPage, TheWheelStepsTheBacklogOnlyByWholeNotchesAndNotWhileHidden) {
    // The first page has to be left once, or the backlog would hold nothing to step back to.
    t.click();
    t.run_for(20);
    ASSERT_TRUE(t.msg().waiting);
    // Half a notch and a double notch: neither is split or added up into steps.
    t.wheel(60);
    t.wheel(-240);
    EXPECT_FALSE(t.eng->text.backlog.open) << "only +-120 steps";
    t.press(Key::Space);
    t.wheel(120);
    EXPECT_FALSE(t.eng->text.backlog.open) << "the window is hidden";
    t.press(Key::Space);
    t.wheel(120);
    EXPECT_TRUE(t.eng->text.backlog.open);
    t.wheel(-120);
    EXPECT_FALSE(t.eng->text.backlog.open);
}

TEST_F(ButtonsOnAWaitingPage, AClickInTheBacklogLeavesItWithoutAdvancing) {
    t.click();
    t.run_for(20);
    t.wheel(120);
    ASSERT_TRUE(t.eng->text.backlog.open);
    t.click();
    EXPECT_FALSE(t.eng->text.backlog.open);
    EXPECT_TRUE(t.msg().waiting);
    // The single push comes from the click at the top of the test; the click that closed the
    // backlog added none.
    EXPECT_EQ(pushes(), 1u);
    t.wheel(120);
    t.send(EventType::RButtonDown, 300, 200);
    t.send(EventType::RButtonUp, 300, 200);
    EXPECT_FALSE(t.eng->text.backlog.open) << "the right button leaves it too";
}

TEST_F(ButtonsOnAWaitingPage, BacklogButtonsActWhenReleasedOverThem) {
    t.click();
    t.run_for(20);
    // Hot spot 2 (backlog back): pressed and released inside.
    t.send(EventType::LButtonDown, 520, 450);
    // The press only records the hot spot. The action waits for the release, which must fall on
    // the same spot.
    EXPECT_EQ(t.eng->input.pressed_hot_spot, 2);
    t.send(EventType::LButtonUp, 520, 450);
    EXPECT_TRUE(t.eng->text.backlog.open);
    // Hot spot 3 (forward) steps back to the current page.
    t.send(EventType::LButtonDown, 560, 450);
    t.send(EventType::LButtonUp, 560, 450);
    EXPECT_FALSE(t.eng->text.backlog.open);
    // Pressed on hot spot 2 but released elsewhere: an ordinary click.
    t.send(EventType::LButtonDown, 520, 450);
    t.send(EventType::LButtonUp, 300, 200);
    EXPECT_FALSE(t.eng->text.backlog.open);
    // One push from the opening click and one from the release outside the hot spot.
    EXPECT_EQ(pushes(), 2u);
}

TEST_F(ButtonsOnAWaitingPage, DraggingTheGripMovesTheWindowWithinItsSlideRoom) {
    // The drag reads the cursor from the window and not from mouse events, so it must match the
    // press position before the button goes down.
    t.window.cx = 560;
    t.window.cy = 370;
    t.send(EventType::LButtonDown, 560, 370);  // hot spot 1
    ASSERT_TRUE(t.eng->text.drag.dragging);
    struct Move {
        int32_t x, y;
        int32_t dx, dy;  // the window's place afterwards
    } moves[] = {
        {540, 300, -20, -70},
        {0, 0, -50, -328},    // stops at the screen's left and top edges
        {300, 400, 50, 12},   // the box's left edge stops at 100 = 640 - 540, its top at 340 = 480 - 140
        {700, 479, 50, 12},   // no room left: nothing moves
    };
    // Each step is measured from the previous cursor place, not from the press. From (0, 0) to
    // (300, 400) the window moves by +300, +400: -50 becomes 250, cut to 50, and -328 becomes 72,
    // cut to 12. Measured from the press at x 560 it would have gone left instead. The order of
    // the moves therefore matters.
    for (const Move& m : moves) {
        t.window.cx = m.x;
        t.window.cy = m.y;
        // The window follows the cursor only when the engine runs, so each move needs some time to
        // pass.
        t.run_for(5);
        EXPECT_EQ(t.eng->text.place.dx, m.dx) << m.x << "," << m.y;
        EXPECT_EQ(t.eng->text.place.dy, m.dy) << m.x << "," << m.y;
    }
    t.send(EventType::LButtonUp, 700, 479);
    EXPECT_FALSE(t.eng->text.drag.dragging);
    EXPECT_EQ(pushes(), 0u) << "the drag's release does not advance";
}

TEST_F(ButtonsOnAWaitingPage, MenuSkipEndsAtALeftPressAndStartsOnlyWhenAllowed) {
    init_menu(t.session());
    set_menu_item_enabled(t.session(), kMenuSave, true);
    Event ev;
    ev.type = EventType::Menu;
    ev.id = kMenuSkip;
    // Opened directly, without stepping back a page, since only the flag matters to the menu
    // command.
    t.eng->text.backlog.open = true;
    handle_event(*t.eng, ev);
    EXPECT_FALSE(t.session().menu_skip) << "not while the backlog is open";
    t.eng->text.backlog.open = false;
    handle_event(*t.eng, ev);
    EXPECT_TRUE(t.session().menu_skip);
    t.send(EventType::LButtonDown, 300, 200);
    EXPECT_FALSE(t.session().menu_skip);
}

TEST_F(ButtonsOnAWaitingPage, TheAutoItemTogglesAutoModeAndItsText) {
    init_menu(t.session());
    Event ev;
    ev.type = EventType::Menu;
    ev.id = kMenuAuto;
    handle_event(*t.eng, ev);
    EXPECT_TRUE(t.session().auto_mode);
    // The brackets stand around the mode now in force. The index 6 ties this check to the order of
    // the menu's items.
    EXPECT_EQ(t.session().menu.items[6].text, "[ｵｰﾄ]/ﾏﾆｭｱﾙ(&A)");
    handle_event(*t.eng, ev);
    EXPECT_FALSE(t.session().auto_mode);
}

TEST_F(ButtonsOnAWaitingPage, AnyMouseMessageShowsACursorHiddenInFullScreen) {
    struct Case {
        const char* what;
        EventType type;
        bool shows;
    } cases[] = {{"move", EventType::MouseMove, true},        {"left press", EventType::LButtonDown, true},
                 {"left release", EventType::LButtonUp, true}, {"right press", EventType::RButtonDown, true},
                 {"right release", EventType::RButtonUp, true}, {"wheel", EventType::Wheel, true},
                 {"a key", EventType::KeyDown, false}};
    for (const Case& c : cases) {
        // Set again for each case, because the releases at the end of the loop bring the cursor
        // back.
        t.eng->shell.full_screen = true;
        t.eng->shell.cursor_shown = false;
        t.send(c.type, 300, 200);
        EXPECT_EQ(t.eng->shell.cursor_shown, c.shows) << c.what;
        t.send(EventType::LButtonUp, 300, 200);  // leave no button held for the next case
        t.send(EventType::RButtonUp, 300, 200);
    }
}

}  // namespace
}  // namespace q
