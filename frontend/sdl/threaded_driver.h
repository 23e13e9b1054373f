// Normal play: the game thread on its own thread, the message loop on the caller's.
#pragma once
#include <thread>

#include "engine/shell/game_thread_control.h"
#include "platform/clock.h"
#include "platform/window.h"

namespace q {

struct Engine;
class WindowDump;

class ThreadedGameThread final : public GameThreadControl {
public:
    // `clock` is the game thread's clock, woken by wake(); without one, wake()
    // has nothing to end.
    ThreadedGameThread() : clock_(unused_clock_) {}
    explicit ThreadedGameThread(WakeableClock& clock) : clock_(clock) {}
    void start(Engine& eng) override;
    void join() override;
    void wake() override { clock_.wake(); }

private:
    WakeableClock unused_clock_;
    WakeableClock& clock_;
    std::thread thread_;
};

// The main thread's clock in a window: its idle wait is a wait for the
// window's events, ended early by the game thread's wake_main().
class WindowWaitClock final : public SteadyClock {
public:
    explicit WindowWaitClock(Window& window) : window_(window) {}
    void idle_wait(uint32_t, uint32_t longest_ms) override { window_.wait_event(longest_ms); }

private:
    Window& window_;
};

// The message loop: events when they wait, the idle pass otherwise; returns
// when the window has been closed and everything released. With `dump`, a
// state dump asked for by signal is written between events.
void run_message_loop(Engine& eng, WindowDump* dump = nullptr);

}  // namespace q
