// Pages and the backlog: skip modes against read flags, timed waits, auto
// mode, erase on command, speaker names and the 100-page ring.
#include "engine/text/backlog.h"
#include "engine/text/message_advance.h"
#include "engine/text/message_switches.h"
#include "engine/text/message_text.h"
#include "engine/text/message_wait.h"
#include "text/text_fixture.h"

namespace q {
namespace {

using test::sjis;
using test::TextEngine;
using test::TextScript;

// Runs short scenarios on a simulated clock and checks when a page advances, by the number of
// backlog pushes and by the text on screen. Read marks, settings and session switches are set
// before the run and decide whether a page is skipped, timed or held for a click. The ring and
// backlog tests then look at where pushed pages end up and how stepping through them moves the
// shown text range. Page texts are compared as UTF-8 after being read back from the shared cell
// buffer.
std::string page_text(const TextEngine& t, const BacklogPage& p) {
    std::string s;
    // A full-width character takes two cells and its first cell holds both bytes, so every second
    // cell is read. Pages passed here must hold full-width characters only; a half-width one would
    // put the steps out of line.
    for (uint32_t i = p.text_start; i < p.text_end; i += 2)
        s.append(reinterpret_cast<const char*>(t.eng->text.text_cells[i].chr), 2);
    return cp932_to_utf8(s);
}

TEST(MessagePages, MenuSkipRunsThroughReadPagesAndStopsAtAnUnreadOne) {
    TextEngine t;
    t.settings().skip_unread = 0;
    t.begin(TextScript().text("あ").wait(1).text("い").wait(2).text("う").wait(3).hold());
    // The number given to wait() is the message number that read flags go by, so pages 1 and 2 are
    // read and 3 is not.
    t.mark_read(1);
    t.mark_read(2);
    t.session().menu_skip = true;
    t.run_for(100);
    EXPECT_FALSE(t.session().menu_skip) << "the unread page ends menu skip";
    EXPECT_EQ(t.eng->text.backlog.pushes, 2u);
    EXPECT_TRUE(t.msg().waiting);
    // Only the two text bounds matter to page_text(), so the other fields are left at zero.
    EXPECT_EQ(page_text(t, BacklogPage{0, 0, 0, 0, 0, t.msg().page.text_start, t.msg().page.text_end}), "う");
}

TEST(MessagePages, HeldSkipStopsAdvancingAtAnUnreadPageUnlessAllTextMaySkip) {
    for (uint8_t skip_unread : {0, 1}) {
        TextEngine t;
        t.settings().skip_unread = skip_unread;
        t.begin(TextScript().text("あ").wait(1).text("い").wait(2).hold());
        t.key(Key::Ctrl, true);
        t.run_for(100);
        EXPECT_TRUE(t.session().held_skip) << "held skip stays on while Ctrl is held";
        // No page was marked read. With 0 the first page already holds; with 1 both pages pass.
        EXPECT_EQ(t.eng->text.backlog.pushes, skip_unread ? 2u : 0u) << int(skip_unread);
    }
}

TEST(MessagePages, ATimedWaitAdvancesOnceItsDurationHasPassed) {
    TextEngine t;
    t.begin(TextScript().text("あ").timed_wait(1, 300).text("い").wait(2).hold());
    // 250 ms is short of the 300 ms wait, and the further 100 ms take the clock past it.
    t.run_for(250);
    EXPECT_TRUE(t.msg().timed_wait);
    EXPECT_EQ(t.eng->text.backlog.pushes, 0u);
    t.run_for(100);
    EXPECT_EQ(t.eng->text.backlog.pushes, 1u);
    EXPECT_TRUE(t.msg().waiting) << "now the second page waits for a click";
    EXPECT_FALSE(t.msg().timed_wait);
}

TEST(MessagePages, AutoModeAdvancesAfterTheTimePerCharacter) {
    TextEngine t;
    t.settings().auto_speed = 20;  // 100 ms per character
    t.session().auto_mode = true;
    t.begin(TextScript().text("あいう").wait(1).text("え").wait(2).hold());
    t.run_for(280);
    EXPECT_EQ(t.eng->text.backlog.pushes, 0u) << "three characters: 300 ms";
    t.run_for(40);
    EXPECT_EQ(t.eng->text.backlog.pushes, 1u);
    // The one-character page would be due after 100 ms, so 400 ms without a push shows that auto
    // mode is really held back.
    t.session().menu_skip = true;  // a skip mode holds auto mode back (the unread page stops the skip)
    t.run_for(400);
    EXPECT_EQ(t.eng->text.backlog.pushes, 1u);
}

TEST(MessagePages, TheHundredAndFirstPushOverwritesTheFirstPage) {
    TextEngine t;
    // The ring has 100 slots, so the last push, i = 100, lands in slot 0 over the first page, and
    // the next slot is 101 mod 100 = 1. That slot still holds the page of i = 1. The depth is 99,
    // one less than the number of slots.
    for (int i = 0; i < 101; ++i) {
        const std::string text = sjis(i == 0 ? "一" : i == 100 ? "百" : "中");
        show_message_text(*t.eng, reinterpret_cast<const uint8_t*>(text.data()), text.size(), AfterName::No);
        begin_message_wait(*t.eng, false, WaitKind::Click, 0);
        advance_message(*t.eng);
    }
    const Backlog& b = t.eng->text.backlog;
    EXPECT_EQ(b.pushes, 101u);
    EXPECT_EQ(backlog_slot(b), 1u);
    EXPECT_TRUE(backlog_wrapped(b));
    EXPECT_EQ(page_text(t, b.pages[0]), "百");
    EXPECT_EQ(page_text(t, b.pages[1]), "中");
    EXPECT_EQ(backlog_depth(b), 99u);
}

TEST(MessagePages, TheBacklogPagesBackAndForthAndLeavingRestoresThePage) {
    TextEngine t;
    t.begin(TextScript().text("一").wait(1).text("二").wait(2).text("三").wait(3).hold());
    for (int i = 0; i < 2; ++i) {
        t.run_for(20);
        t.click();
    }
    t.run_for(20);
    ASSERT_TRUE(t.msg().waiting);
    // Reads the message state's current range, so it follows whichever page the backlog has put on
    // screen.
    auto shown = [&] {
        return page_text(t, BacklogPage{0, 0, 0, 0, 0, t.msg().page.text_start, t.msg().page.text_end});
    };
    EXPECT_TRUE(backlog_step_back(*t.eng));
    EXPECT_EQ(shown(), "二");
    EXPECT_TRUE(t.all_revealed());
    EXPECT_TRUE(backlog_step_back(*t.eng));
    EXPECT_EQ(shown(), "一");
    EXPECT_FALSE(backlog_step_back(*t.eng)) << "no older page";
    // Taken while the backlog is open; 200 ms of ticks must not move it.
    const uint32_t position = t.eng->script.contexts[kMainContext].position;
    t.run_for(200);
    EXPECT_EQ(t.eng->script.contexts[kMainContext].position, position) << "the script is frozen meanwhile";
    EXPECT_TRUE(backlog_step_forward(*t.eng));
    EXPECT_EQ(shown(), "二");
    EXPECT_TRUE(backlog_step_forward(*t.eng));
    EXPECT_FALSE(t.eng->text.backlog.open) << "forward from the newest page returns to the current one";
    EXPECT_EQ(shown(), "三");
    EXPECT_TRUE(t.msg().instant_reveal);
    EXPECT_TRUE(t.msg().waiting);
}

TEST(MessagePages, SpeakerNamesTakeTheirColourAndAClosedSpeechDropsTheNameNextPage) {
    TextEngine t;
    // The script passes only the name, so an entry at index 3 has to be found by comparing names.
    SpeakerColour& s = t.eng->res.config.speakers[3];
    const std::string haru = sjis("ハル");
    std::copy(haru.begin(), haru.end(), s.name.begin());
    s.colour = 0xC0E0FF;
    t.begin(TextScript()
                .name("ハル").text("「おはよう」").wait(1)
                .text("地の文。").wait(2)
                .name("ハル").text("「まだ").wait(3)
                .text("続く」").wait(4)
                .hold());
    t.run_for(20);
    EXPECT_TRUE(t.msg().page.name_shown);
    EXPECT_EQ(t.eng->text.text_cells[t.msg().page.text_start].colour, 0xC0E0FFu);
    t.click();
    t.run_for(20);
    EXPECT_FALSE(t.msg().page.name_shown) << "the speech was closed";
    EXPECT_EQ(t.msg().text_colour, 0xFFFFFFu) << "the closing bracket brought the base colour back";
    t.click();
    t.run_for(20);
    t.click();
    t.run_for(20);
    // The third page opened a speech without closing it, so the fourth keeps the name although its
    // script gives none.
    EXPECT_TRUE(t.msg().page.name_shown) << "an open speech keeps its name on the next page";
}

TEST(MessagePages, EraseOnCommandHidesTheTextAtTheNextCommandAfterTheAdvance) {
    TextEngine t;
    t.begin(TextScript().cmd(0x113).text("あ").wait(1).cmd(0x38).hold());
    t.run_for(20);
    ASSERT_TRUE(t.msg().waiting);
    t.click();
    // The click advances the page inside the event handler. No tick has run since, so command 0x38
    // is not fetched yet and the erase is only requested.
    EXPECT_TRUE(t.msg().text_shown) << "the erase waits for the next command";
    EXPECT_TRUE(t.msg().text_erase_request);
    t.run_for(20);
    EXPECT_FALSE(t.msg().text_shown);
    EXPECT_FALSE(t.msg().text_erase_request);

    TextEngine kept;
    TextScript s;
    s.cmd(0x113).cmd(0x0B);
    s.byte(0).byte(1);  // no-wait off, erase suppression on
    s.text("あ").wait(1).cmd(0x38).hold();
    kept.begin(s);
    kept.run_for(20);
    kept.click();
    kept.run_for(20);
    EXPECT_TRUE(kept.msg().text_shown) << "erase suppression keeps the text";
}

TEST(MessagePages, WindowOffLaysTextOutWithoutHoldingTheScriptAndOnRevealsIt) {
    TextEngine t;
    // At this speed five characters would take 5 x 51 = 255 ms, so a script that held for the
    // reveal could not reach its click wait in 10 ms.
    t.settings().text_speed = 50;
    t.begin(TextScript().cmd(0x116).text("あいうえお").cmd(0x38).hold());
    t.run_for(10);
    EXPECT_FALSE(t.msg().window_enabled);
    EXPECT_FALSE(t.msg().stepwise);
    EXPECT_TRUE(t.eng->script.contexts[kMainContext].click_wait) << "the script ran on";
    t.eng->game.present_bit = false;
    ASSERT_TRUE(enable_message_window(*t.eng));
    // Turning the window on reveals the whole page at once, whatever the text speed.
    EXPECT_TRUE(t.all_revealed());
    EXPECT_FALSE(enable_message_window(*t.eng)) << "already on";
}

}  // namespace
}  // namespace q
