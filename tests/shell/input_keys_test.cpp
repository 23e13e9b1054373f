// Keys: the exclusive pending action, Ctrl's held skip, Space, Esc and End.
#include "text/text_fixture.h"

namespace q {
namespace {

using test::TextEngine;
using test::TextScript;

// A page that waits for a click.
struct KeysOnAWaitingPage : ::testing::Test {
    TextEngine t;
    // Leaves each test on the first of two pages, waiting for a click and with nothing in the
    // backlog yet.
    void SetUp() override {
        t.begin(TextScript().text("あいう").wait(1).text("えお").wait(2).hold());
        t.run_for(20);
        ASSERT_TRUE(t.msg().waiting);
    }
    // Goes up by one whenever a page is left, so the tests use it to count advances.
    uint32_t pushes() { return t.eng->text.backlog.pushes; }
};

TEST_F(KeysOnAWaitingPage, EnterAdvancesAtItsRelease) {
    // The press only arms the action; the matching release carries it out.
    t.key(Key::Enter, true);
    EXPECT_EQ(pushes(), 0u) << "nothing happens at the press";
    t.key(Key::Enter, false);
    EXPECT_EQ(pushes(), 1u);
    EXPECT_FALSE(t.msg().waiting);
}

TEST_F(KeysOnAWaitingPage, EnterWithCtrlHeldDoesNotAdvance) {
    t.settings().skip_unread = 0;  // held skip stops at this unread page
    t.key(Key::Ctrl, true);
    EXPECT_TRUE(t.session().held_skip);
    t.press(Key::Enter);
    t.run_for(20);
    EXPECT_EQ(pushes(), 0u);
    // Enter was never armed while Ctrl was down, so its release found nothing to run and nothing
    // is left over for later.
    EXPECT_EQ(t.eng->input.pending, KeyAction::None);
    t.key(Key::Ctrl, false);
    EXPECT_FALSE(t.session().held_skip);
    t.press(Key::Enter);
    EXPECT_EQ(pushes(), 1u) << "alone it advances";
}

// There is room for one pending action. Enter takes it, PageUp finds it taken and its release does
// not match, so Enter's own release still finds its action.
TEST_F(KeysOnAWaitingPage, ASecondKeyArmsNothingAndCancelsNothing) {
    t.key(Key::Enter, true);
    t.key(Key::PageUp, true);   // not armed: Enter is held
    t.key(Key::PageUp, false);
    EXPECT_FALSE(t.eng->text.backlog.open);
    t.key(Key::Enter, false);   // still pending: it runs
    EXPECT_EQ(pushes(), 1u);
}

TEST_F(KeysOnAWaitingPage, ReleaseOfAKeyWhoseActionIsNotPendingDoesNothing) {
    // No press came before these, so nothing is armed and the releases must neither advance the
    // page nor hide the window.
    t.key(Key::Enter, false);
    t.key(Key::Space, false);
    EXPECT_EQ(pushes(), 0u);
    EXPECT_TRUE(t.msg().window_visible);
}

TEST_F(KeysOnAWaitingPage, SpaceHidesAndShowsTheWindowAndEnterShowsItFirst) {
    t.press(Key::Space);
    EXPECT_FALSE(t.msg().window_visible);
    t.press(Key::Space);
    EXPECT_TRUE(t.msg().window_visible);
    t.press(Key::Space);
    t.click();  // a click on a hidden window shows it and does not advance
    EXPECT_TRUE(t.msg().window_visible);
    EXPECT_EQ(pushes(), 0u);
    // Hidden once more so that Esc is tried from the same state as the click.
    t.press(Key::Space);
    t.press(Key::Esc);
    EXPECT_TRUE(t.msg().window_visible) << "Esc shows a hidden window";
    EXPECT_EQ(pushes(), 0u);
}

// Enter differs here from a click or Esc, which bring the window back: the press arms nothing, so
// the window stays hidden and the page stays put.
TEST_F(KeysOnAWaitingPage, EnterIsNotArmedWhileTheWindowIsHidden) {
    t.press(Key::Space);
    t.press(Key::Enter);
    EXPECT_FALSE(t.msg().window_visible);
    EXPECT_EQ(pushes(), 0u);
}

TEST_F(KeysOnAWaitingPage, PageKeysStepTheBacklog) {
    // Leaving the first page puts it in the backlog, which gives PageUp something to open.
    t.press(Key::Enter);
    t.run_for(20);
    ASSERT_TRUE(t.msg().waiting);
    t.press(Key::PageUp);
    EXPECT_TRUE(t.eng->text.backlog.open);
    t.press(Key::PageDown);
    EXPECT_FALSE(t.eng->text.backlog.open);
}

TEST_F(KeysOnAWaitingPage, EndPostsTheCloseAndEveryKeyEndsMenuSkip) {
    t.session().menu_skip = true;
    // The two effects come at different moments: menu skip ends at the press, while the close
    // request waits for the release.
    t.key(Key::End, true);
    EXPECT_FALSE(t.session().menu_skip);
    EXPECT_FALSE(t.session().close_requested);
    t.key(Key::End, false);
    EXPECT_TRUE(t.session().close_requested);
}

TEST_F(KeysOnAWaitingPage, CtrlDoesNotSkipWhereSkippingIsNotAllowed) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*set)(TextEngine&);
    } cases[] = {
        {"skipping forbidden", [](TextEngine& e) { e.session().skip_allowed = false; }},
        {"window hidden", [](TextEngine& e) { e.msg().window_visible = false; }},
        {"backlog open", [](TextEngine& e) { e.eng->text.backlog.open = true; }},
        {"left button held", [](TextEngine& e) { e.session().held_lbutton = true; }},
    };
    for (const Case& c : cases) {
        TextEngine e;
        e.begin(TextScript().text("あ").wait(1).hold());
        e.run_for(20);
        // Exactly one condition is spoiled, and only once the page is waiting, so a refused skip
        // can be put down to that condition.
        c.set(e);
        e.key(Key::Ctrl, true);
        EXPECT_FALSE(e.session().held_skip) << c.name;
    }
}

}  // namespace
}  // namespace q

namespace q {
namespace {

// The close needs Alt held when F4 goes down; F4 pressed and released alone leaves the request
// unset.
TEST(SystemKeys, AltF4PostsTheCloseAndF4AloneDoesNothing) {
    test::TextEngine t;
    t.begin(test::TextScript().text("あ").wait(1).hold());
    t.run_for(20);
    t.press(Key::F4);
    EXPECT_FALSE(t.session().close_requested);
    t.key(Key::Alt, true);
    t.press(Key::Enter);
    // Unlike Ctrl, a held Alt does not keep Enter from being armed, so the page advances.
    EXPECT_EQ(t.eng->text.backlog.pushes, 1u) << "Alt is not a held-input flag";
    t.key(Key::F4, true);
    // F4 has not been released yet, so this close is posted at the press, whereas End posts it at
    // the release.
    EXPECT_TRUE(t.session().close_requested);
}

}  // namespace
}  // namespace q
