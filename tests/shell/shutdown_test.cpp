/*
 * Checks how the engine closes, both with a game thread running and without one. In the threaded
 * case the events go through handle_event and idle_pass then finishes the close, so quit, started,
 * ended and the window are checked only after that pass. The other two tests drive the same entry
 * points with no thread, once with quit already set and once with a close that the session itself
 * requested.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/shell/idle_pass.h"
#include "engine/shell/shutdown.h"
#include "engine/shell/window_events.h"
#include "frontend/sdl/threaded_driver.h"
#include "support/fake_platform.h"

namespace q {
namespace {

// A script of commands that never block, long enough to keep the thread busy.
std::vector<uint8_t> endless_script() {
    // Each command takes two bytes, 0x40 and a zero, so the 200000 bytes hold 100000 commands.
    std::vector<uint8_t> s(2 * 100000, 0);
    for (size_t i = 0; i < s.size(); i += 2) s[i] = 0x40;
    return s;
}

TEST(Shutdown, ClosingLetsTheGameThreadFinishItsTickThenReleases) {
    test::TestEngine t;
    SteadyClock clock;
    t.eng->plat.clock = &clock;
    t.eng->plat.main_clock = &clock;
    t.load_main(endless_script());
    ThreadedGameThread thread;
    t.eng->game_thread = &thread;
    thread.start(*t.eng);
    t.eng->shell.started = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    {
        // The game thread is still running here, so the script position is read under the lock it
        // shares with the engine.
        std::lock_guard<std::recursive_mutex> lock(t.eng->engine_lock);
        EXPECT_GT(t.eng->script.contexts[0].position, 0u) << "the game thread runs commands";
    }
    t.window.opened = true;
    handle_event(*t.eng, Event{EventType::Close});
    EXPECT_FALSE(t.eng->game.quit.load()) << "the close waits for the END dialog";
    EXPECT_EQ(t.eng->dialogs.open, DialogName::End);
    // The dialog's answer arrives as an ordinary event that carries the chosen words.
    Event yes{EventType::DialogWords};
    yes.text = "はい";
    handle_event(*t.eng, yes);
    idle_pass(*t.eng);
    EXPECT_TRUE(t.eng->game.quit.load());
    EXPECT_FALSE(t.eng->shell.started) << "the game thread has been waited for";
    EXPECT_TRUE(t.eng->shell.ended);
    EXPECT_FALSE(t.window.opened) << "the window is destroyed last";
    EXPECT_TRUE(t.eng->gfx.frame.empty()) << "graphics buffers released";
    // No lock is needed for these reads, because the thread has already been waited for. Two equal
    // readings 10 ms apart show that nothing still advances the script.
    uint32_t pos = t.eng->script.contexts[0].position;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(t.eng->script.contexts[0].position, pos) << "no tick after the close";
}

TEST(Shutdown, HandlersIgnoreInputWhileTheQuitFlagIsSet) {
    test::TestEngine t;
    t.eng->game.quit = true;  // start-up: the game thread does not exist yet
    handle_event(*t.eng, Event{EventType::Close});
    handle_event(*t.eng, Event{EventType::RButtonDown});
    EXPECT_FALSE(t.eng->shell.ended);
    EXPECT_FALSE(t.eng->session.held_rbutton);
}

TEST(Shutdown, AForcedClosePostedByTheGameIsCarriedOutByTheIdlePass) {
    test::TestEngine t;
    t.load_main(endless_script());
    t.eng->session.close_requested = true;
    t.eng->session.forced_exit = true;
    // With forced_exit set, one pass goes from the request to the end, and no dialog has to be
    // answered.
    idle_pass(*t.eng);
    EXPECT_TRUE(t.eng->shell.ended);
    EXPECT_TRUE(t.eng->game.quit.load());
}

}  // namespace
}  // namespace q
