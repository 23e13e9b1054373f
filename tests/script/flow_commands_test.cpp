/*
 * Runs small command streams on a test engine and checks the context's position, the variables and
 * the save file after them. FlowEngine writes each stream as a scenario file in a temporary folder
 * and loads it from there. Tests of single commands dispatch them with step; tests of waits that
 * must hold or end over time call game_thread_begin and then game_tick, moving the test clock by
 * hand. Mouse input comes in through direct calls with a button and a position, or by setting the
 * cursor and button state before sampling.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/resources/system_save.h"
#include "engine/script/control_flow.h"
#include "engine/script/game_thread.h"
#include "engine/script/waits.h"
#include "script/flow_fixture.h"

namespace q {
namespace {

using test::FlowEngine;
using test::Script;

TEST(CallStack, CallPushesThePositionAfterItsOperandAndReturnPops) {
    FlowEngine t;
    Script s;
    s.op(0x31);
    uint32_t target_at = s.pos();
    s.u32(0);
    uint32_t after_call = s.pos();
    // The caller's part, run after the return: V1 <- 7. The subroutine after it sets V2 <- 8 and
    // returns with 0x32.
    s.op(0x10).u16(1).op(0x12).u32(7).op(0x05);
    uint32_t sub = s.pos();
    s.op(0x10).u16(2).op(0x12).u32(8).op(0x32);
    Script patched = s;
    patched.patch32(target_at, sub);
    t.start(patched);
    t.step();
    EXPECT_EQ(t.main().position, sub);
    EXPECT_EQ(t.main().call_stack[0], after_call);
    // Two commands set V2 and the third returns; the two steps after that set V1 at the return
    // point.
    t.step(3);
    EXPECT_EQ(t.main().position, after_call);
    t.step(2);
    EXPECT_EQ(t.var(1), 7);
    EXPECT_EQ(t.var(2), 8);
}

TEST(CallStack, The129thNestedReturnContinuesAtPositionZero) {
    FlowEngine t;
    // 129 calls, each to the next command; then 129 returns.
    Script s;
    for (int i = 0; i < 129; ++i) {
        uint32_t here = s.pos();
        // A call takes 6 bytes, so here + 6 is both its target and its return point.
        s.op(0x31).u32(here + 6);
    }
    uint32_t returns = s.pos();
    for (int i = 0; i < 129; ++i) s.op(0x32);
    t.start(s);
    t.step(129);
    EXPECT_EQ(t.main().position, returns);
    std::vector<uint32_t> back;
    for (int i = 0; i < 129; ++i) {
        // The return points lie among the calls, so without this reset the next step would run a
        // call and push again.
        t.main().position = returns;  // run the return commands in place
        t.step();
        back.push_back(t.main().position);
    }
    // The first call sits at 2 and returns to 8, the last one returns to 8 + 6 * 128 = 776.
    // Returns come newest first, so the 128th gives 14, and the 8 that should follow is the lost
    // one.
    for (int i = 0; i < 128; ++i) ASSERT_EQ(back[size_t(i)], uint32_t(8 + 6 * (128 - i))) << i;
    EXPECT_EQ(back[128], 0u) << "the oldest return point was lost";
}

TEST(Jump, SetsThePositionAndAJumpOutOfTheScriptStopsTheContextAtTheNextFetch) {
    FlowEngine t;
    t.start(Script().op(0x30).u32(5000));
    t.step();
    EXPECT_EQ(t.main().position, 5000u);
    EXPECT_FALSE(t.main().stopped);
    // The script is 8 bytes long; the jump itself accepts 5000 and the fetch after it finds the
    // position out of range.
    t.step();
    EXPECT_TRUE(t.main().stopped);
}

// Runs ticks 1 ms apart until `done` holds; returns the tick time then.
uint32_t tick_until(FlowEngine& t, const std::function<bool()>& done, uint32_t limit_ms = 10000) {
    uint32_t start = t.clock.now;
    while (!done()) {
        // Unsigned subtraction keeps the elapsed time right even if the clock wraps. The limit
        // turns a wait that never ends into a test failure instead of a hang.
        if (t.clock.now - start > limit_ms) {
            ADD_FAILURE() << "still waiting after " << limit_ms << " ms";
            break;
        }
        // The clock moves before the tick, so each tick sees a new millisecond.
        t.clock.now += 1;
        game_tick(*t.eng);
    }
    // If the condition already held on entry, no tick runs and this is the time of the previous
    // one.
    return t.eng->game.tick_time;
}

TEST(TimedWaits, TimerAdvancedBy1000ThenWaitFor1500LastsAbout500Ms) {
    FlowEngine t;
    Script s;
    // Starts the timer, advances it by 1000, then waits for it to reach 1500.
    s.op(0x38).op(0x3C).dword(1000).op(0x39).dword(1500);
    uint32_t after = s.pos();
    s.op(0x0D).op(0x0D);
    t.start(s);
    game_thread_begin(*t.eng);
    // The position passes the wait command as soon as the wait starts, so reaching `after` marks
    // the start and moving beyond it marks the end.
    uint32_t started = tick_until(t, [&] { return t.main().position >= after; });
    uint32_t ended = tick_until(t, [&] { return t.main().position > after; });
    // The wait runs until 1500 ms after the advanced timer start: 500 ms after
    // 0x38, which ran two ticks (2 ms) before 0x39.
    EXPECT_GE(ended - started, 498u);
    EXPECT_LE(ended - started, 502u);
}

TEST(TimedWaits, ZeroWaitEndsAtTheFirstTickWithAnotherTime) {
    FlowEngine t;
    Script s;
    s.op(0x08).dword(0);
    uint32_t after = s.pos();
    s.op(0x0D);
    t.start(s);
    game_thread_begin(*t.eng);
    game_tick(*t.eng);  // starts the wait
    // The position is already behind the command while the wait is active; it is the wait's active
    // flag that holds the context there.
    ASSERT_EQ(t.main().position, after);
    ASSERT_TRUE(t.main().waits[0].active);
    game_tick(*t.eng);  // same millisecond: still waiting
    EXPECT_EQ(t.main().position, after);
    t.clock.now += 1;
    game_tick(*t.eng);
    EXPECT_GT(t.main().position, after);
}

TEST(TimedWaits, AClickEndsOnlyTheWaitsThatAllowIt) {
    struct Case {
        uint16_t opcode;
        bool click_ends;
    } cases[] = {{0x08, false}, {0x09, true}, {0x39, false}, {0x3A, true}};
    for (const Case& c : cases) {
        FlowEngine t;
        // 0x38 comes first in each case because 0x39 and 0x3A wait on the timer it starts. The
        // clock stays put after this, so only the click can end a wait of 100000 ms.
        t.start(Script().op(0x38).op(c.opcode).dword(100000));
        t.step(2);
        // 0x08 and 0x09 use one wait slot of the context, 0x39 and 0x3A the other.
        int w = c.opcode < 0x10 ? kWaitA : kWaitB;
        ASSERT_EQ(t.main().waits[size_t(w)].active, 1u);
        end_click_waits(*t.eng, kMainContext);
        EXPECT_EQ(t.main().waits[size_t(w)].active == 0, c.click_ends) << std::hex << c.opcode;
    }
}

TEST(TimedWaits, WaitCommandsSetOrToggleThePresentBit) {
    struct Case {
        uint16_t opcode;
        bool sets;
    } cases[] = {{0x08, true}, {0x09, true}, {0x39, false}, {0x3A, false}, {0x3C, false}};
    for (const Case& c : cases) {
        FlowEngine t;
        t.start(Script().op(c.opcode).dword(10));
        // The bit must start at 1 to tell the two apart: setting leaves 1, toggling gives 0. From
        // 0 both would give 1.
        t.eng->game.present_bit = true;
        t.step();
        EXPECT_EQ(t.eng->game.present_bit, c.sets ? 1u : 0u) << std::hex << c.opcode;
    }
}

TEST(ClickWait, HoldsTheContextUntilAClick) {
    FlowEngine t;
    Script s;
    s.op(0x06);
    uint32_t after = s.pos();
    s.op(0x0D);
    t.start(s);
    game_thread_begin(*t.eng);
    for (int i = 0; i < 5; ++i) {
        t.clock.now += 10;
        game_tick(*t.eng);
    }
    EXPECT_EQ(t.main().position, after);
    // The clock does not move between this and the next tick, so it is the click, not passing
    // time, that lets the context go on.
    end_click_waits(*t.eng, kMainContext);
    game_tick(*t.eng);
    EXPECT_GT(t.main().position, after);
}

TEST(EffectNoWait, StoresTheFirstByteAndReadsTheSecond) {
    FlowEngine t;
    Script s;
    // The second operand is a variable reference of three bytes instead of an immediate of two, so
    // the position check shows that its tag was honoured.
    s.op(0x0A).byte(1).var_ref(3);
    uint32_t after = s.pos();
    t.start(s);
    t.step();
    EXPECT_EQ(t.main().effect_no_wait, 1);
    EXPECT_EQ(t.main().position, after);
}

// Only the change from 1 to 0 completes a transition; writing 0 over 0 leaves it running.
TEST(EffectNoWait, SwitchingItOffCompletesRunningTransitions) {
    struct Case {
        uint8_t from, to;
        bool completes;
    } cases[] = {{1, 0, true}, {0, 0, false}, {0, 1, false}, {1, 1, false}};
    for (const Case& c : cases) {
        FlowEngine t;
        t.start(Script().op(0x0A).byte(c.to).byte(0));
        // Set directly, after loading, so that the one command under test makes the change.
        t.main().effect_no_wait = c.from;
        t.eng->gfx.layers[5].tr.active_mode = 2;  // a crossfade in progress
        mark_effect_running(t.eng->gfx, 5);
        t.step();
        EXPECT_EQ(t.eng->gfx.layers[5].tr.active_mode == 0, c.completes) << int(c.from) << " to " << int(c.to);
    }
}

TEST(ClickPositionWait, ReleaseOfTheFirstPressedButtonEndsItWithItsPosition) {
    struct Case {
        int ctx;
        int32_t expect_x, expect_y;  // main: the release position; secondary: the press position
    } cases[] = {{kMainContext, 300, 200}, {kSecondaryContext, 10, 20}};
    for (const Case& c : cases) {
        FlowEngine t;
        t.start(Script().op(0x0D), 1);
        // Scenario 2 goes to the context under test. For the secondary one, the main context keeps
        // scenario 1 from the line above; for the main one, it replaces it.
        t.start(Script().op(0x48).u16(1).u16(2).u16(3), 2, c.ctx);
        t.step(1, c.ctx);
        ScriptContext& ctx = t.eng->script.contexts[size_t(c.ctx)];
        ASSERT_TRUE(ctx.click_position_wait);
        // The first press fixes the button, so the left press and release that follow change
        // nothing and V3 ends as 2, the right button.
        mouse_results_on_press(*t.eng, kMouseRight, 10, 20);
        mouse_results_on_press(*t.eng, kMouseLeft, 11, 21);  // the state is already fixed
        mouse_results_on_release(*t.eng, kMouseLeft, 12, 22);
        EXPECT_TRUE(ctx.click_position_wait) << "another button's release does not end it";
        mouse_results_on_release(*t.eng, kMouseRight, 300, 200);
        EXPECT_FALSE(ctx.click_position_wait);
        EXPECT_EQ(t.var(1), c.expect_x);
        EXPECT_EQ(t.var(2), c.expect_y);
        EXPECT_EQ(t.var(3), 2);
    }
}

TEST(ClickPositionWait, PersistentResultsAreWrittenThrough) {
    FlowEngine t;
    // Has to come before the mouse results, since they are read back from the save file that it
    // creates.
    t.create_save();
    t.start(Script().op(0x48).u16(10000).u16(10001).u16(10002));
    t.step();
    mouse_results_on_press(*t.eng, kMouseLeft, 5, 6);
    mouse_results_on_release(*t.eng, kMouseLeft, 7, 8);
    std::vector<uint8_t> file = test::read_all(t.folder.save_file());
    // Variable 10000 lies at byte 4000 of the file, and the following ones are 4 bytes apart,
    // big-endian.
    EXPECT_EQ(get_u32be(&file[4000]), 7u);
    EXPECT_EQ(get_u32be(&file[4004]), 8u);
    EXPECT_EQ(get_u32be(&file[4008]), 1u);
}

// Accepted columns are 1 to 638 and rows 1 to 478. Anything else gives -1, -1 and no buttons, and
// so does sampling for the main context while the secondary one is active.
TEST(MouseSampling, InsideTheScreenStrictlyAndInTheForegroundOnly) {
    struct Case {
        const char* what;
        int32_t x, y;
        bool foreground, secondary_active;
        int ctx;
        int32_t vx, vy, vb;
    } cases[] = {
        {"inside, left button", 320, 240, true, false, kMainContext, 320, 240, 1},
        {"corner just inside", 1, 478, true, false, kMainContext, 1, 478, 1},
        {"column 0", 0, 240, true, false, kMainContext, -1, -1, 0},
        {"column 639", 639, 240, true, false, kMainContext, -1, -1, 0},
        {"row 0", 320, 0, true, false, kMainContext, -1, -1, 0},
        {"row 479", 320, 479, true, false, kMainContext, -1, -1, 0},
        {"outside the window", -5, 900, true, false, kMainContext, -1, -1, 0},
        {"window not in the foreground", 320, 240, false, false, kMainContext, -1, -1, 0},
        {"main context while the secondary runs", 320, 240, true, true, kMainContext, -1, -1, 0},
        {"secondary context while it runs", 320, 240, true, true, kSecondaryContext, 320, 240, 1},
    };
    for (const Case& c : cases) {
        FlowEngine t;
        t.eng->game.cursor_x = c.x;
        t.eng->game.cursor_y = c.y;
        t.eng->shell.foreground = c.foreground;
        // Held down in each case, so a 0 in the third variable shows that the button is suppressed
        // along with the position.
        t.eng->session.lbutton_down = true;
        t.eng->script.contexts[kSecondaryContext].active = c.secondary_active;
        // 55 is none of the expected results, so a variable left unwritten fails the check.
        t.var(1) = t.var(2) = t.var(3) = 55;
        sample_mouse(*t.eng, c.ctx, 1, 2, 3);
        EXPECT_EQ(t.var(1), c.vx) << c.what;
        EXPECT_EQ(t.var(2), c.vy) << c.what;
        EXPECT_EQ(t.var(3), c.vb) << c.what;
    }
}

TEST(MouseSampling, ButtonsAddUp) {
    FlowEngine t;
    t.eng->game.cursor_x = t.eng->game.cursor_y = 50;
    t.start(Script().op(0x49).u16(1).u16(2).u16(3));
    t.eng->session.lbutton_down = true;
    t.eng->session.rbutton_down = true;
    t.step();
    // Left counts 1 and right counts 2, so both together give 3.
    EXPECT_EQ(t.var(3), 3);
}

TEST(MouseTracking, RecordsTheFirstPressAndItsReleaseAndStopResetsThroughTheFile) {
    FlowEngine t;
    t.create_save();
    Script s;
    s.op(0x4A);
    // Nine variable numbers in three groups of x, y and button: the current state, the first press
    // and its release. The press group uses persistent variables, so it also reaches the save
    // file.
    for (uint16_t v : {1, 2, 3, 10000, 10001, 10002, 7, 8, 9}) s.u16(v);
    s.op(0x4B);
    t.start(s);
    t.eng->game.cursor_x = 40;
    t.eng->game.cursor_y = 50;
    t.step();
    EXPECT_EQ(t.var(1), 40);
    EXPECT_EQ(t.var(2), 50);
    mouse_results_on_press(*t.eng, kMouseLeft, 100, 110);
    mouse_results_on_press(*t.eng, kMouseRight, 120, 130);  // the kind is already set
    mouse_results_on_release(*t.eng, kMouseRight, 1, 1);     // not the matching button
    // The release group is still untouched, because the right button is not the one recorded.
    EXPECT_EQ(t.var(9), 0);
    mouse_results_on_release(*t.eng, kMouseLeft, 140, 150);
    EXPECT_EQ(t.var(10000), 100);
    EXPECT_EQ(t.var(10001), 110);
    EXPECT_EQ(t.var(10002), 1);
    EXPECT_EQ(t.var(7), 140);
    EXPECT_EQ(t.var(8), 150);
    EXPECT_EQ(t.var(9), 1);
    std::vector<uint8_t> file = test::read_all(t.folder.save_file());
    EXPECT_EQ(get_u32be(&file[4000]), 100u);

    t.step();  // 0x4B
    EXPECT_FALSE(t.main().tracking);
    // Stopping sets the six coordinates to -1 and the three button values to 0. The persistent
    // ones are written through as well, -1 appearing in the file as 0xFFFFFFFF.
    for (uint32_t v : {1u, 2u, 10000u, 10001u, 7u, 8u}) EXPECT_EQ(t.var(v), -1) << v;
    for (uint32_t v : {3u, 10002u, 9u}) EXPECT_EQ(t.var(v), 0) << v;
    file = test::read_all(t.folder.save_file());
    EXPECT_EQ(get_u32be(&file[4000]), 0xFFFFFFFFu);
    EXPECT_EQ(get_u32be(&file[4004]), 0xFFFFFFFFu);
    EXPECT_EQ(get_u32be(&file[4008]), 0u);
}

}  // namespace
}  // namespace q
