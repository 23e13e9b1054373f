// Revealing a page at the text speed, and what a click does while it prints.
#include "engine/text/message_reveal.h"
#include "text/text_fixture.h"

namespace q {
namespace {

using test::TextEngine;
using test::TextScript;

// Drives the reveal with ticks at chosen times and checks how many cells of the page are visible.
// A character is due once strictly more than the text speed in ms has passed since the last one,
// and the script's page wait starts only after the last character. The click tests then separate a
// click that hurries the printing from one that advances the page. The last test checks that
// repeated drawing reuses the glyphs made at layout.
TEST(MessageReveal, SpeedZeroShowsThePageAtOnce) {
    TextEngine t;
    t.begin(TextScript().text("あいうえお").wait(1).hold());
    t.tick_at(TextEngine::kStart);  // runs the text
    EXPECT_EQ(t.page_cells(), 10u);
    EXPECT_TRUE(t.all_revealed());
    EXPECT_FALSE(t.msg().stepwise);
    t.tick_at(TextEngine::kStart + 1);  // the page wait follows at once
    EXPECT_TRUE(t.msg().waiting);
}

TEST(MessageReveal, SpeedThirtyRevealsACharacterOnceMoreThanThirtyMsPassed) {
    TextEngine t;
    t.settings().text_speed = 30;
    // The half-width letter takes one cell and the others two, so the page has 2 + 2 + 1 + 2 = 7
    // cells.
    t.begin(TextScript().text("あいaう").wait(1).hold());
    const uint32_t t0 = TextEngine::kStart;
    t.tick_at(t0);
    // Each reveal restarts the count, so the due times are 31, 62, 93 and 124. At 30 exactly 30 ms
    // have passed, which is not enough, and at 50 only 19 since the reveal at 31.
    struct Step {
        uint32_t at;
        uint32_t revealed;
    } steps[] = {{t0 + 15, 0}, {t0 + 30, 0}, {t0 + 31, 2}, {t0 + 50, 2}, {t0 + 62, 4}, {t0 + 93, 5}, {t0 + 124, 7}};
    for (const Step& s : steps) {
        t.tick_at(s.at);
        EXPECT_EQ(t.msg().page.revealed, s.revealed) << "at +" << s.at - t0;
        EXPECT_FALSE(t.msg().waiting) << "the page wait must not run while the text prints";
    }
    // The last character came at 124, so the page wait runs on the next tick.
    t.tick_at(t0 + 125);
    EXPECT_TRUE(t.msg().waiting);
}

// The present decision and the idle wait read the same rule as the reveal: a
// character is due once more than the text speed in ms passed, not before.
TEST(MessageReveal, TheNextCharacterIsDueOnceMoreThanTheTextSpeedPassed) {
    struct Case { uint32_t speed, last, now; bool due; };
    // In the last two rows the clock wraps: 0xFFFFFFF0 + 100 is 0x54, where exactly 100 ms have
    // passed, and at 0x55 it is 101. The unsigned difference gives the right answer on both sides
    // of zero.
    const Case cases[] = {
        {30, 1000, 1030, false}, {30, 1000, 1031, true}, {1, 1000, 1001, false}, {1, 1000, 1002, true},
        {100, 0xFFFFFFF0u, 0x54u, false}, {100, 0xFFFFFFF0u, 0x55u, true},  // across the clock's wrap
    };
    for (const Case& c : cases) {
        MessageState m;
        m.reveal_time = c.last;
        EXPECT_EQ(next_character_due(m, c.speed, c.now), c.due) << c.speed << " at " << c.now;
        // next_character_time() must be the first due millisecond, 1031 for speed 30 and last
        // 1000. If it were later, a wait based on it would oversleep; if earlier, it would wake
        // for nothing.
        EXPECT_EQ(next_character_due(m, c.speed, next_character_time(m, c.speed)), true);
        EXPECT_EQ(next_character_due(m, c.speed, next_character_time(m, c.speed) - 1), false);
    }
    TextEngine t;
    t.settings().text_speed = 30;
    t.begin(TextScript().text("あいう").wait(1).hold());
    const uint32_t t0 = TextEngine::kStart;
    t.tick_at(t0);
    // Sets the time without a tick, so the question is asked before any reveal changes the state.
    t.eng->game.tick_time = t0 + 30;
    EXPECT_FALSE(message_reveal_due(t.eng->text, t.eng->res.system_save.settings, t.eng->session, t.eng->game.tick_time, t.eng->script.contexts[kMainContext].opcode)) << "no frame is presented for a character not yet due";
    t.eng->game.tick_time = t0 + 31;
    EXPECT_TRUE(message_reveal_due(t.eng->text, t.eng->res.system_save.settings, t.eng->session, t.eng->game.tick_time, t.eng->script.contexts[kMainContext].opcode));
}

TEST(MessageReveal, AClickWhilePrintingHurriesOnlyPagesThatMaySkip) {
    struct Case {
        const char* name;
        bool read_before;
        uint8_t skip_unread;
        bool revealed_at_once;
    } cases[] = {
        {"unread page, unread text may not be skipped", false, 0, false},
        {"page read before", true, 0, true},
        {"unread page, all text may be skipped", false, 1, true},
    };
    for (const Case& c : cases) {
        TextEngine t;
        t.settings().text_speed = 50;
        t.settings().skip_unread = c.skip_unread;
        t.begin(TextScript().text("あいうえおかきくけこ").wait(7).hold());
        // 7 is the number in the scenario's wait, which identifies the page.
        if (c.read_before) t.mark_read(7);
        t.tick_at(TextEngine::kStart);
        t.tick_at(TextEngine::kStart + 51);
        ASSERT_EQ(t.msg().page.revealed, 2u) << c.name;
        // The clock stands still from the last tick, so any further cells shown come from the
        // click alone.
        t.click();
        EXPECT_EQ(t.all_revealed(), c.revealed_at_once) << c.name;
        EXPECT_FALSE(t.msg().waiting) << c.name;
    }
}

TEST(MessageReveal, TheContextWaitsForTheRevealAndThenForTheClick) {
    TextEngine t;
    // Two characters need about 22 ms, so the first page is complete and waiting long before the
    // 200 ms are over.
    t.settings().text_speed = 10;
    t.begin(TextScript().text("あい").wait(1).text("う").wait(2).hold());
    t.run_for(200);
    EXPECT_TRUE(t.msg().waiting);
    EXPECT_EQ(t.eng->text.backlog.pushes, 0u);
    t.click();
    EXPECT_FALSE(t.msg().waiting);
    EXPECT_EQ(t.eng->text.backlog.pushes, 1u);
    t.run_for(200);
    EXPECT_TRUE(t.msg().waiting);
    EXPECT_EQ(t.page_cells(), 2u) << "the second page starts empty";
}

}  // namespace
}  // namespace q

namespace q {
namespace {

TEST(MessageReveal, GlyphsAreRasterisedOncePerPageNotPerFrame) {
    TextEngine t;
    t.settings().text_speed = 20;
    // The cast holds only because the TextEngine constructor installs a PaintFont.
    auto* font = static_cast<test::PaintFont*>(t.eng->glyphs.font.get());
    t.begin(TextScript().text("あいうえおかきくけこ").wait(1).hold());
    t.tick_at(TextEngine::kStart);
    const size_t after_layout = font->drawn.size();
    EXPECT_EQ(after_layout, 10u);
    t.run_for(400);
    ASSERT_TRUE(t.all_revealed());
    // Proves that several frames were drawn; without that, the unchanged glyph count below would
    // mean nothing.
    EXPECT_GT(t.eng->text.render.draws, 5u);
    EXPECT_EQ(font->drawn.size(), after_layout);
}

}  // namespace
}  // namespace q
