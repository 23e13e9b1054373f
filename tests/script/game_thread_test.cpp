/*
 * Checks the game thread's timing, first the pure functions that compute intervals and sleeps,
 * then whole ticks on a test engine. The tick tests load a command stream straight into the main
 * context, call game_thread_begin to set up the deadlines, and then call game_tick by hand while
 * setting the time through the test clock. What a tick did is read from the recorded sleeps, wakes
 * and presents and from how far the contexts' positions moved. Most streams consist of two-byte
 * commands that never block, so a position divided by two gives the number of commands run.
 */
#include <gtest/gtest.h>

#include "engine/script/frame_timing.h"
#include "engine/script/game_thread.h"
#include "support/fake_platform.h"

namespace q {
namespace {

// Computed in whole milliseconds, so fractions are dropped: 34 gives 42.5, hence 42, and 399 gives
// 498.75, hence 498. 33 would give 41 and is raised to 42.
TEST(FrameTiming, PresentIntervalIsOneAndAQuarterTickKeptBetween42And500) {
    struct Case { uint32_t d, interval; } cases[] = {
        {0, 42}, {33, 42}, {34, 42}, {40, 50}, {100, 125}, {399, 498}, {400, 500}, {401, 500}, {100000, 500},
    };
    for (const Case& c : cases) EXPECT_EQ(present_interval_for(c.d), c.interval) << "d = " << c.d;
}

TEST(FrameTiming, SleepsAtYieldAndIdle) {
    // The first argument stands for an open dialog and the second for work done; work takes 1 ms
    // off, from 1 to 0 or from 22 to 21.
    EXPECT_EQ(yield_sleep_ms(0, 0), 1u);
    EXPECT_EQ(yield_sleep_ms(0, 1), 0u);
    EXPECT_EQ(yield_sleep_ms(1, 0), 22u);
    EXPECT_EQ(yield_sleep_ms(1, 1), 21u);
    EXPECT_EQ(idle_sleep_ms(0, 0, true), 0u);
    EXPECT_EQ(idle_sleep_ms(0, 0, false), 1u);
    EXPECT_EQ(idle_sleep_ms(1, 1, false), 64u);
}

TEST(FrameTiming, ComparisonsSurviveTheClockWrapping) {
    // 5 is 21 ms after 0xFFFFFFF0 once the counter has wrapped, although it is the smaller number.
    // Equal times do not count as passed.
    EXPECT_TRUE(time_passed(5u, 0xFFFFFFF0u));
    EXPECT_FALSE(time_passed(0xFFFFFFF0u, 5u));
    EXPECT_FALSE(time_passed(7u, 7u));
}

// A script of default-handler opcodes (0x4000) that never blocks.
std::vector<uint8_t> spinning_script(size_t commands) {
    // No header bytes here: the stream goes directly into a context that starts at position 0.
    std::vector<uint8_t> s;
    for (size_t i = 0; i < commands; ++i) {
        s.push_back(0x40);
        s.push_back(0x00);
    }
    return s;
}

TEST(GameTick, RunsOneCommandPerTickAndYieldsAtTheDeadline) {
    test::TestEngine t;
    t.load_main(spinning_script(1000));
    game_thread_begin(*t.eng);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(game_tick(*t.eng));
    EXPECT_EQ(t.eng->script.contexts[0].position, 20u);
    EXPECT_TRUE(t.clock.sleeps.empty()) << "no sleep before the yield deadline";
    t.clock.now += 41;  // the deadline is 40 ms after the start
    ASSERT_TRUE(game_tick(*t.eng));
    ASSERT_EQ(t.clock.sleeps.size(), 1u);
    EXPECT_EQ(t.clock.sleeps[0], 1u);
    // The new deadline counts from the time of the yielding tick, not from the deadline that was
    // missed.
    EXPECT_EQ(t.eng->game.yield_deadline, t.eng->game.tick_time + 42);
}

TEST(GameTick, TheMainThreadIsWokenForPostedWorkNotForEveryCommand) {
    test::TestEngine t;
    // As many commands as ticks, so the script does not run out during the loop.
    t.load_main(spinning_script(20000));
    game_thread_begin(*t.eng);
    for (int i = 0; i < 20000; ++i) {
        if (i % 100 == 0) ++t.clock.now;  // 100 commands a millisecond: 200 ms in all
        ASSERT_TRUE(game_tick(*t.eng));
    }
    EXPECT_GE(t.window.wakes, 20) << "what commands posted is announced while they run";
    // For 200 ms the bound is 25 + 4 + 2 = 31 wakes, against 20000 commands.
    EXPECT_LE(t.window.wakes, 200 / 8 + 200 / 42 + 2) << "at most every 8 ms and at each yield";
}

TEST(GameTick, AContextWaitingOnWhatItPostedWakesTheMainThreadAtOnce) {
    test::TestEngine t;
    std::vector<uint8_t> s = spinning_script(3);
    // 0x09 wait, dword 256 (tag 0, then big-endian), then more commands.
    for (uint8_t b : {0x00, 0x09, 0x00, 0x00, 0x00, 0x01, 0x00}) s.push_back(b);
    for (uint8_t b : spinning_script(3)) s.push_back(b);
    t.load_main(s);
    game_thread_begin(*t.eng);
    ASSERT_TRUE(game_tick(*t.eng));  // the first command: announced at once (nothing announced yet)
    // The counts below are relative to this first wake. The test does not move the clock, so the 8
    // ms spacing cannot cause the later wake; only the context's waiting can.
    const int after_first = t.window.wakes;
    ASSERT_TRUE(game_tick(*t.eng));
    ASSERT_TRUE(game_tick(*t.eng));
    ASSERT_TRUE(game_tick(*t.eng));  // the wait, in the same millisecond
    EXPECT_EQ(t.window.wakes, after_first) << "commands of one millisecond share a wake";
    ASSERT_TRUE(game_tick(*t.eng));  // the context waits: nothing runs
    EXPECT_EQ(t.window.wakes, after_first + 1) << "the waiting context's work is announced at once";
    ASSERT_TRUE(game_tick(*t.eng));
    EXPECT_EQ(t.window.wakes, after_first + 1) << "and only once";
    EXPECT_FALSE(t.eng->script.contexts[0].stopped);
    // Three commands of 2 bytes and the 7-byte wait: the position is behind the wait, at the next
    // command, which does not run.
    EXPECT_EQ(t.eng->script.contexts[0].position, 13u) << "held by its wait";
}

TEST(GameTick, DialogOpenSleeps21Or22MsPerDeadline) {
    for (uint32_t work : {0u, 1u}) {
        test::TestEngine t;
        t.load_main(spinning_script(100));
        game_thread_begin(*t.eng);
        t.eng->game.dialog_open = true;
        // Stands for work done since the last yield; the yield takes 1 ms off its sleep for it and
        // clears the flag, as checked below.
        t.eng->game.work = work;
        t.clock.now += 41;
        ASSERT_TRUE(game_tick(*t.eng));
        ASSERT_EQ(t.clock.sleeps.size(), 1u);
        EXPECT_EQ(t.clock.sleeps[0], work ? 21u : 22u);
        EXPECT_FALSE(t.eng->game.work);
    }
}

TEST(GameTick, MovieSleeps420PerTickAndPresentsNothing) {
    test::TestEngine t;
    t.load_main(spinning_script(100));
    game_thread_begin(*t.eng);
    t.eng->movie.playing = true;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(game_tick(*t.eng));
    // One sleep for each tick, although the test never moves the clock to the yield deadline.
    EXPECT_EQ(t.clock.sleeps, (std::vector<uint32_t>{420, 420, 420}));
    EXPECT_TRUE(t.window.presents.empty());
}

TEST(GameTick, NoFrameIsPresentedBeforeTheFirstPresentTime) {
    test::TestEngine t;
    t.load_main(spinning_script(100));
    game_thread_begin(*t.eng);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(game_tick(*t.eng));
    EXPECT_TRUE(t.window.presents.empty());
    t.clock.now += 50;
    // Default-handler commands toggle the present bit, so the pending full
    // redraw goes out on the first due tick that leaves the bit at 1.
    ASSERT_TRUE(game_tick(*t.eng));
    ASSERT_TRUE(game_tick(*t.eng));
    EXPECT_EQ(t.window.presents.size(), 1u);
    // Counted from the time of the tick, so a late frame does not make the following ones bunch
    // up.
    EXPECT_EQ(t.eng->game.next_present_time, t.eng->game.tick_time + t.eng->game.present_interval);
}

TEST(GameTick, EachHeavyEffectDelaysTheNextPresentByAQuarterTick) {
    struct Case {
        const char* what;
        void (*start)(Engine&);
        // How many quarter ticks the running effects must add. Separate effects add up, even on
        // different layers.
        uint32_t heavy;
    } cases[] = {
        {"nothing heavy", [](Engine&) {}, 0},
        {"snow falls", [](Engine& e) { e.gfx.snow.systems[0].enabled = true; }, 1},
        {"a frame animation and a spin",
         [](Engine& e) {
             e.gfx.layers[3].anim.running = true;
             e.gfx.layers[9].motion.spin[2].flags.running = true;
         },
         2},
        {"two display fields, an edit field not counted",
         [](Engine& e) { e.fields.fields[0].open = e.fields.fields[1].open = e.fields.fields[2].open = true; }, 2},
    };
    for (const Case& c : cases) {
        test::TestEngine t;
        t.load_main(spinning_script(100));
        game_thread_begin(*t.eng);
        c.start(*t.eng);
        const GameThreadState& g = t.eng->game;
        int considered = 0;
        for (int i = 0; i < 6; ++i) {
            // At d = 100 the plain interval is 125 ms, so not each tick is due to present; two
            // heavy effects lengthen it by 50 to 175.
            t.clock.now += 100;  // slow ticks: d of about 100 ms, a quarter of 25
            const uint32_t before = g.next_present_time;
            ASSERT_TRUE(game_tick(*t.eng));
            // An unchanged time means this tick was not due, so there is nothing to compare.
            if (g.next_present_time == before) continue;
            ++considered;
            EXPECT_EQ(g.next_present_time - g.tick_time, g.present_interval + c.heavy * 25) << c.what;
        }
        // Without this the case would pass even if each tick had been skipped above.
        EXPECT_GT(considered, 0) << c.what;
    }
}

TEST(GameTick, BacklogOpenFreezesTheMainContextAndItsTimedWaits) {
    test::TestEngine t;
    t.load_main(spinning_script(100));
    game_thread_begin(*t.eng);
    ScriptContext& c = t.eng->script.contexts[0];
    // An active wait of 100 ms that starts now.
    c.waits[0] = {1, t.clock.now, 100};
    t.eng->text.backlog.open = true;
    // Five times the wait's length passes, yet it stays active while the backlog is open.
    t.clock.now += 500;
    ASSERT_TRUE(game_tick(*t.eng));
    EXPECT_TRUE(c.waits[0].active);
    EXPECT_EQ(c.position, 0u);
    // The time spent in the backlog still counts: the wait is not checked meanwhile, but its start
    // is not moved. The first tick after closing finds 500 ms elapsed and ends it without the
    // clock moving again.
    t.eng->text.backlog.open = false;
    ASSERT_TRUE(game_tick(*t.eng));
    EXPECT_FALSE(c.waits[0].active);
    EXPECT_EQ(c.position, 2u) << "the wait ends and the next command runs in the same tick";
}

TEST(GameTick, SecondaryContextRunsWhileTheMainOneWaits) {
    test::TestEngine t;
    t.load_main(spinning_script(10));
    ScriptContext& main = t.eng->script.contexts[0];
    ScriptContext& second = t.eng->script.contexts[1];
    main.click_wait = true;
    second.buffer = spinning_script(10);
    // The buffer is filled by hand here, so the length has to be set to match it.
    second.length = uint32_t(second.buffer.size());
    second.active = true;
    t.eng->script.contexts[kSecondaryContext].active = true;
    game_thread_begin(*t.eng);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(game_tick(*t.eng));
    EXPECT_EQ(main.position, 0u);
    // One command of 2 bytes in each of the three ticks, while the main context stays at 0 for its
    // click.
    EXPECT_EQ(second.position, 6u);
}

TEST(GameTick, QuitEndsTheThreadAfterTheCurrentTick) {
    test::TestEngine t;
    t.load_main(spinning_script(10));
    game_thread_begin(*t.eng);
    // A handler that sets the quit flag while the tick runs: the tick still
    // finishes its dispatch, then the thread ends.
    t.eng->opcodes.handlers[0x4000] = [](Engine& e) { e.game.quit = true; };
    EXPECT_FALSE(game_tick(*t.eng));
    EXPECT_EQ(t.eng->script.contexts[0].position, 2u);
    // With the flag already set, a further tick dispatches nothing, so the position stays at 2.
    EXPECT_FALSE(game_tick(*t.eng));
    EXPECT_EQ(t.eng->script.contexts[0].position, 2u);
}

}  // namespace
}  // namespace q
