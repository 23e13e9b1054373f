/*
 * Runs menu_label() over a table of texts: a single & is dropped and access receives the byte
 * index of the character after it, while && becomes a plain &.
 */
#include <gtest/gtest.h>

#include "platform/sdl/menu_strip_view.h"

namespace q {
namespace {

TEST(MenuLabel, AccessKeyMarkerIsRemovedAndRemembered) {
    struct Case {
        const char* text;
        const char* label;
        int access;
    } cases[] = {
        {"終了(&X)", "終了(X)", 7},  // 終了( is 7 bytes of UTF-8
        {"ﾀｲﾄﾙ(&T)", "ﾀｲﾄﾙ(T)", 13},
        {"ｵｰﾄ/[ﾏﾆｭｱﾙ](&A)", "ｵｰﾄ/[ﾏﾆｭｱﾙ](A)", 28},
        {"&File", "File", 0},
        {"Save && Quit", "Save & Quit", -1},
        {"A&&B&C", "A&BC", 3},
        {"trailing&", "trailing", -1},
        {"&One &Two", "One Two", 0},  // only the first marker counts
        {"", "", -1},
    };
    for (const Case& c : cases) {
        // -2 is no valid result, so a call that leaves access unwritten fails.
        int access = -2;
        EXPECT_EQ(menu_label(c.text, access), c.label) << c.text;
        EXPECT_EQ(access, c.access) << c.text;
    }
}

}  // namespace
}  // namespace q
