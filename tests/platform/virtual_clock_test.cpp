/*
 * Checks that game and main clocks built on one VirtualTime read the same time, that it is kept in
 * microseconds, and that only the game's sleeps move it.
 */
#include "platform/headless/virtual_clock.h"

#include <gtest/gtest.h>

namespace q {
namespace {

// The main clock's sleeps are only added up, 21 + 1 = 22, and taking the sum resets it to 0.
TEST(VirtualClock, GameSleepsMoveTimeMainSleepsDoNot) {
    VirtualTime time;
    VirtualGameClock game(time);
    VirtualMainClock main_clock(time);
    EXPECT_EQ(game.now_ms(), 0u);
    game.sleep_ms(16);
    EXPECT_EQ(time.now_us(), 16000u);
    EXPECT_EQ(main_clock.now_ms(), 16u);
    main_clock.sleep_ms(21);
    main_clock.sleep_ms(1);
    EXPECT_EQ(game.now_ms(), 16u);
    EXPECT_EQ(main_clock.take_requested_sleep_ms(), 22u);
    EXPECT_EQ(main_clock.take_requested_sleep_ms(), 0u);
}

TEST(VirtualClock, MicrosecondStepsAddUpToMilliseconds) {
    VirtualTime time;
    VirtualGameClock game(time);
    for (int i = 0; i < 999; ++i) time.advance_us(1);
    EXPECT_EQ(game.now_ms(), 0u);  // 999 us is not yet a millisecond
    time.advance_us(1);
    EXPECT_EQ(game.now_ms(), 1u);
}

// Two milliseconds past 0xFFFFFFFF read as 1, while the 64-bit microsecond count does not wrap.
TEST(VirtualClock, MillisecondsWrapAt32Bits) {
    VirtualTime time;
    VirtualGameClock game(time);
    time.advance_us(uint64_t(0xFFFFFFFFu) * 1000);
    EXPECT_EQ(game.now_ms(), 0xFFFFFFFFu);
    game.sleep_ms(2);
    EXPECT_EQ(game.now_ms(), 1u);
    EXPECT_EQ(time.now_us(), (uint64_t(0xFFFFFFFFu) + 2) * 1000);
}

}  // namespace
}  // namespace q
