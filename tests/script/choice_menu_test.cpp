/*
 * Checks the script-driven choice menu by assembling small scripts in memory, stepping them
 * through an engine fixture and reading back the menu, the script variables and the save file.
 * Opening a menu holds the main context. A press followed by a release on the same item then
 * writes that item's index to the result variable and frees the context. Hover and mouse tests
 * take their coordinates from the laid-out screen, so the menu must be open first. The last test
 * calls hit-testing directly, without an engine.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/script/context_busy.h"
#include "engine/script/choice.h"
#include "script/flow_fixture.h"

namespace q {
namespace {

using test::FlowEngine;
using test::Script;

// Two instructions: 0x10 names variable 20 as the one that receives the pick, and 0x28 carries the
// item count, the width and then the strings. Tests therefore step twice before the menu is open.
// The count is one byte, so a list must stay below 256 items.
Script choice_script(const std::vector<std::string>& items, uint8_t width = 10) {
    Script s;
    s.op(0x10).u16(20).op(0x28).u8(uint8_t(items.size())).u8(width);
    for (const std::string& i : items) s.str(i);
    return s;
}

// A point inside item i's band.
void point_at(const ChoiceScreen& s, int i, int32_t& x, int32_t& y) {
    // Item edges count as outside, so the midpoint is used: a band from 10 to 20 gives 15. A band
    // one pixel high would give its own top edge and miss.
    x = (s.left + s.right) / 2;
    y = (s.bands[size_t(i)].top + s.bands[size_t(i)].bottom) / 2;
}

struct OpenMenu : ::testing::Test {
    FlowEngine t;
    ChoiceMenu& menu() { return t.eng->script.flow.choice; }
    void open(const std::vector<std::string>& items) {
        t.start(choice_script(items));
        t.step(2);
    }
    // Press and release land on the same point, which completes a selection. No hover step is
    // needed in between.
    void click(int i) {
        int32_t x, y;
        point_at(t.eng->text.choice_screen, i, x, y);
        choice_on_lbutton_down(*t.eng, x, y);
        choice_on_lbutton_up(*t.eng, x, y);
    }
    // The hover step takes no coordinates; it reads the cursor stored in the game state, so that
    // must be set first.
    void hover(int32_t x, int32_t y) {
        t.eng->game.cursor_x = x;
        t.eng->game.cursor_y = y;
        choice_hover_step(*t.eng);
    }
};

TEST_F(OpenMenu, OpeningStoresTheItemsAndHoldsTheMainContext) {
    open({"はい", "いいえ", "three"});
    EXPECT_TRUE(menu().open);
    EXPECT_EQ(menu().count, 3);
    EXPECT_EQ(menu().width, 10);
    EXPECT_STREQ(menu().items[1].data(), "いいえ");
    EXPECT_EQ(menu().highlighted, kNoChoiceItem);
    EXPECT_TRUE(t.eng->game.present_bit);
    EXPECT_TRUE(context_busy(*t.eng, kMainContext));
}

TEST_F(OpenMenu, MoreThanTenItemsKeepTheFirstTenAndConsumeTheRest) {
    std::vector<std::string> items;
    for (int i = 0; i < 12; ++i) items.push_back("item" + std::to_string(i));
    Script s = choice_script(items);
    // Taken before the trailing 0x0D is appended, so it marks the byte just past the twelfth
    // string. Ending there shows that the two dropped items were still read.
    uint32_t after = s.pos();
    s.op(0x0D);
    t.start(s);
    t.step(2);
    EXPECT_EQ(menu().count, 10);
    EXPECT_STREQ(menu().items[9].data(), "item9");
    EXPECT_EQ(t.main().position, after);
}

TEST_F(OpenMenu, AnItemLongerThan79BytesIsCutAndThePositionPassesItsTerminator) {
    // Of the 100 bytes, 79 are kept and 21 skipped. If reading resumed at the cut, the second item
    // would be leftover letters instead of "b".
    Script s = choice_script({std::string(100, 'a'), "b"});
    uint32_t after = s.pos();
    t.start(s);
    t.step(2);
    EXPECT_EQ(std::strlen(menu().items[0].data()), 79u);
    EXPECT_STREQ(menu().items[1].data(), "b");
    EXPECT_EQ(t.main().position, after);
}

TEST_F(OpenMenu, AnItemListRunningPastTheScriptStopsTheContextAndOpensNothing) {
    Script s;
    // The count promises three items but only one string follows.
    s.op(0x28).u8(3).u8(4).str("one");
    t.start(s);
    t.step();
    EXPECT_TRUE(t.main().stopped);
    EXPECT_FALSE(menu().open);
}

TEST_F(OpenMenu, PressAndReleaseOnAnItemSelectsItIntoTheResultVariable) {
    open({"a", "b", "c"});
    // 99 is no item's index, so a stored pick can be told apart from an untouched variable.
    t.var(20) = 99;
    click(2);
    EXPECT_EQ(t.var(20), 2);
    EXPECT_FALSE(menu().open);
    EXPECT_FALSE(menu().pressed);
    EXPECT_EQ(menu().select_sounds, 1u);
    EXPECT_FALSE(context_busy(*t.eng, kMainContext));
}

TEST_F(OpenMenu, ReleaseOutsideThePressedItemKeepsTheMenuOpenWithoutASelection) {
    open({"a", "b", "c"});
    t.var(20) = 99;
    int32_t x0, y0, x1, y1;
    point_at(t.eng->text.choice_screen, 0, x0, y0);
    point_at(t.eng->text.choice_screen, 1, x1, y1);
    ASSERT_TRUE(choice_on_lbutton_down(*t.eng, x0, y0));
    EXPECT_TRUE(choice_on_lbutton_up(*t.eng, x1, y1));
    EXPECT_TRUE(menu().open);
    EXPECT_FALSE(menu().pressed);
    EXPECT_EQ(t.var(20), 99);
    // Outside every item, and outside the menu's edges.
    ASSERT_TRUE(choice_on_lbutton_down(*t.eng, x0, y0));
    choice_on_lbutton_up(*t.eng, t.eng->text.choice_screen.left, y0);
    EXPECT_TRUE(menu().open);
    EXPECT_EQ(t.var(20), 99);
}

TEST_F(OpenMenu, SelectingIntoAPersistentVariableWritesItThrough) {
    t.create_save();
    t.start(Script().op(0x10).u16(10003).op(0x28).u8(2).u8(4).str("x").str("y"));
    t.step(2);
    click(1);
    EXPECT_EQ(t.var(10003), 1);
    // The picked index 1 is read back from disk as a big-endian 32-bit value, which pins both its
    // offset and its byte order.
    std::vector<uint8_t> file = test::read_all(t.folder.save_file());
    EXPECT_EQ(get_u32be(&file[4012]), 1u);
}

TEST_F(OpenMenu, HoverHighlightsTheItemUnderTheCursorAndAlternatesSoundChannels) {
    open({"a", "b", "c"});
    int32_t x, y;
    point_at(t.eng->text.choice_screen, 1, x, y);
    hover(x, y);
    EXPECT_EQ(menu().highlighted, 1);
    EXPECT_TRUE(menu().shown);
    EXPECT_EQ(menu().hover_sounds, 1u);
    EXPECT_EQ(menu().last_channel, 8);
    // The pair holds the item losing the highlight, then the one gaining it: none and 1 here, 1
    // and 2 after the next move.
    EXPECT_EQ(t.eng->text.choice_screen.changed_items[0], kNoChoiceItem);
    EXPECT_EQ(t.eng->text.choice_screen.changed_items[1], 1);
    hover(x, y);
    EXPECT_EQ(menu().hover_sounds, 1u) << "no new sound while the highlight stays";
    point_at(t.eng->text.choice_screen, 2, x, y);
    hover(x, y);
    EXPECT_EQ(menu().shown, 2);
    EXPECT_EQ(menu().last_channel, 9);
    EXPECT_EQ(t.eng->text.choice_screen.changed_items[0], 1);
    EXPECT_EQ(t.eng->text.choice_screen.changed_items[1], 2);
    hover(t.eng->text.choice_screen.right, y);  // on the edge: outside
    EXPECT_EQ(menu().shown, kNoChoiceItem);
    EXPECT_EQ(menu().hover_sounds, 2u) << "moving off an item plays nothing";
    point_at(t.eng->text.choice_screen, 0, x, y);
    t.eng->shell.foreground = false;
    hover(x, y);
    EXPECT_EQ(menu().highlighted, kNoChoiceItem) << "a window in the background highlights nothing";
}

TEST_F(OpenMenu, WhilePressedOnlyThePressedItemIsShownHighlighted) {
    open({"a", "b"});
    int32_t x0, y0, x1, y1;
    point_at(t.eng->text.choice_screen, 0, x0, y0);
    point_at(t.eng->text.choice_screen, 1, x1, y1);
    choice_on_lbutton_down(*t.eng, x0, y0);
    hover(x1, y1);
    EXPECT_EQ(menu().highlighted, 1);
    EXPECT_EQ(menu().shown, kNoChoiceItem);
    hover(x0, y0);
    // The field holds an item number, not a flag, so item 0 reads as false here, while item 1
    // reads as true in the hover test.
    EXPECT_FALSE(menu().shown);
}

TEST_F(OpenMenu, XorConstantForgetsAPress) {
    Script s = choice_script({"a", "b"});
    s.op(0x22).u32(0);
    t.start(s);
    // Stops after the menu opens, leaving 0x22 pending so that the press can happen before it
    // runs.
    t.step(2);
    int32_t x, y;
    point_at(t.eng->text.choice_screen, 0, x, y);
    choice_on_lbutton_down(*t.eng, x, y);
    ASSERT_TRUE(menu().pressed);
    t.step();  // 0x22
    EXPECT_FALSE(menu().pressed);
    EXPECT_FALSE(choice_on_lbutton_up(*t.eng, x, y)) << "nothing to finish";
    EXPECT_TRUE(menu().open);
}

TEST_F(OpenMenu, TheSecondaryContextConsumesAChoiceWithoutOpeningIt) {
    Script s;
    s.op(0x28).u8(2).u8(4).str("x").str("y");
    uint32_t after = s.pos();
    t.start(Script().op(0x0D), 0);
    t.start(s, 7, kSecondaryContext);
    t.step(1, kSecondaryContext);
    EXPECT_FALSE(menu().open);
    EXPECT_EQ(t.secondary().position, after);
    EXPECT_EQ(t.main().position, 2u) << "the main context's stream is not touched";
}

TEST(ChoiceItemAt, BandsAndEdgesAreStrict) {
    ChoiceMenu m;
    m.count = 2;
    ChoiceScreen s;
    s.left = 100;
    s.right = 200;
    s.bands[0] = {10, 20};
    // With strict bounds the first band covers rows 11 to 19 and the second 20 to 39, so row 19
    // gives item 0 and row 20 gives item 1.
    s.bands[1] = {19, 40};  // overlapping: the last one wins
    EXPECT_EQ(choice_item_at(m, s, 150, 15), 0);
    EXPECT_EQ(choice_item_at(m, s, 150, 19), 0);
    EXPECT_EQ(choice_item_at(m, s, 150, 19 + 1), 1);
    EXPECT_EQ(choice_item_at(m, s, 150, 10), kNoChoiceItem);
    EXPECT_EQ(choice_item_at(m, s, 150, 40), kNoChoiceItem);
    EXPECT_EQ(choice_item_at(m, s, 100, 15), kNoChoiceItem);
    EXPECT_EQ(choice_item_at(m, s, 200, 15), kNoChoiceItem);
}

}  // namespace
}  // namespace q
