// The close and return-to-title flows: the window's close asks END, Esc, Home
// and the Title item ask RESTART, and the idle pass carries out the answer.
#include <gtest/gtest.h>

#include "engine/dialogs/dialog_flow.h"
#include "engine/shell/idle_pass.h"
#include "engine/shell/window_events.h"
#include "support/fake_platform.h"

namespace q {
namespace {

// A script of commands that never block.
std::vector<uint8_t> endless_script() {
    // The script is 2000 bytes, 1000 pairs of 0x40 followed by 0x00.
    std::vector<uint8_t> s(2 * 1000, 0);
    for (size_t i = 0; i < s.size(); i += 2) s[i] = 0x40;
    return s;
}

struct ExitFlow : ::testing::Test {
    test::TestEngine t;
    void SetUp() override {
        t.load_main(endless_script());
        t.eng->script.contexts[kMainContext].scenario = 5;  // neither the title nor a no-title scenario
        t.eng->res.config.text.title_scenario = 1;
        // Every entry is set to 1, so scenario 5 matches none of them and a test that moves to
        // scenario 1 matches them all.
        t.eng->res.config.no_title_scenarios.fill(1);
        t.window.opened = true;
    }
    void send(EventType type, Key key = Key::None) {
        Event ev{type};
        ev.key = key;
        handle_event(*t.eng, ev);
    }
    // A whole key press, down and then up, because a dialog takes its keys on the release.
    void key(Key k) {
        send(EventType::KeyDown, k);
        send(EventType::KeyUp, k);
    }
    void words(const char* text) {
        Event ev{EventType::DialogWords};
        ev.text = text;
        handle_event(*t.eng, ev);
    }
    DialogName open() const { return t.eng->dialogs.open; }
};

TEST_F(ExitFlow, CloseAsksAndEnterInEndKeepsTheGameGoing) {
    send(EventType::Close);
    EXPECT_EQ(open(), DialogName::End);
    EXPECT_TRUE(t.eng->game.dialog_open);
    EXPECT_FALSE(t.eng->game.quit.load());
    // Enter answers no in END, so a player who presses it by reflex does not lose the game. After
    // the idle pass both the open dialog and the dialog_open flag must be cleared, or the second
    // close below could not ask again.
    key(Key::Enter);
    idle_pass(*t.eng);
    EXPECT_EQ(open(), DialogName::None);
    EXPECT_FALSE(t.eng->game.dialog_open);
    EXPECT_FALSE(t.eng->shell.ended);
    EXPECT_FALSE(t.eng->game.quit.load());
    send(EventType::Close);
    EXPECT_EQ(open(), DialogName::End) << "a second close asks again";
}

TEST_F(ExitFlow, YesInEndClosesTheWindowAtTheNextIdlePass) {
    send(EventType::Close);
    // はい only records the answer. The window is still open until the idle pass has removed the
    // dialog and then ended the shell.
    words("はい");
    EXPECT_FALSE(t.eng->shell.ended) << "the idle pass destroys the dialog first";
    idle_pass(*t.eng);
    EXPECT_TRUE(t.eng->shell.ended);
    EXPECT_TRUE(t.eng->game.quit.load());
    EXPECT_FALSE(t.window.opened);
}

TEST_F(ExitFlow, AForcedCloseNeedsNoAnswer) {
    // With forced_exit set the close ends the shell within the event itself, with no dialog and no
    // idle pass in between.
    t.eng->session.forced_exit = true;
    send(EventType::Close);
    EXPECT_EQ(open(), DialogName::None);
    EXPECT_TRUE(t.eng->shell.ended);
}

// Both events go through the window's own handler, which must drop them while END is open: neither
// the skip from the menu nor the held mouse button may be recorded.
TEST_F(ExitFlow, TheWindowTakesNoInputWhileEndIsUp) {
    send(EventType::Close);
    Event menu{EventType::Menu};
    menu.id = 14;  // 早送り
    handle_event(*t.eng, menu);
    send(EventType::LButtonDown);
    EXPECT_FALSE(t.eng->session.menu_skip);
    EXPECT_FALSE(t.eng->session.held_lbutton);
}

TEST_F(ExitFlow, EscAndHomeAskToReturnToTheTitle) {
    // Both keys run on the same engine, so the second round also shows that the question can be
    // asked again after a refusal.
    for (Key k : {Key::Esc, Key::Home}) {
        // Set beforehand so that the check below proves that opening the dialog drops a held skip
        // key.
        t.eng->session.held_skip = true;
        key(k);
        EXPECT_EQ(open(), DialogName::Restart) << int(k);
        EXPECT_FALSE(t.eng->session.held_skip);
        key(Key::Esc);  // いいえ
        idle_pass(*t.eng);
        EXPECT_EQ(open(), DialogName::None);
        EXPECT_FALSE(t.eng->game.title_return_request);
    }
}

TEST_F(ExitFlow, EscInTheTitleScenarioAsksNothing) {
    // Scenario 1 is both the title scenario and the value in every no_title_scenarios entry, so
    // either rule alone would be enough to stop the question.
    t.eng->script.contexts[kMainContext].scenario = 1;
    key(Key::Esc);
    key(Key::Home);
    EXPECT_EQ(open(), DialogName::None);
}

TEST_F(ExitFlow, YesInRestartRequestsTheTitleReturn) {
    key(Key::Esc);
    // The flag stays up from the question until the idle pass has carried out the answer, and the
    // title return is requested in that same pass and counted once.
    EXPECT_TRUE(t.eng->shell.switching);
    words("はい");
    idle_pass(*t.eng);
    EXPECT_EQ(open(), DialogName::None);
    EXPECT_TRUE(t.eng->game.title_return_request);
    EXPECT_FALSE(t.eng->shell.switching);
    EXPECT_EQ(t.eng->dialogs.title_returns, 1u);
}

}  // namespace
}  // namespace q
