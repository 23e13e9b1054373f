// The deterministic driver: one thread runs the main thread's work and the game
// thread's ticks in a fixed order on virtual time.
#pragma once
#include <cstdint>

#include "engine/shell/game_thread_control.h"

namespace q {

struct Engine;
class VirtualTime;
class VirtualGameClock;
class VirtualMainClock;
class HeadlessAudio;

// Virtual cost of one tick: 1 ms per 1,000 ticks.
constexpr uint64_t kTickCostUs = 1;

class DeterministicGameThread final : public GameThreadControl {
public:
    void start(Engine& eng) override;
    void join() override { running_ = false; }
    bool running() const { return running_; }
    // One turn of the game thread; false once it has ended.
    bool tick(Engine& eng);

private:
    bool running_ = false;
};

// One turn of the deterministic loop after the driver delivered the due input,
// each thread on its own rhythm as the threaded program has them: once per
// virtual millisecond the sound mixed up to now and the channels' steps due;
// the main thread's idle pass when its last sleep is over (21 ms with a dialog
// open, 42 more with a movie, 1 ms when nothing was latched); one tick of the
// game thread when its last sleep (its yield, 420 ms while a movie plays) is
// over, each tick costing kTickCostUs. Virtual time then moves on to the next
// of these. The game clock stays driven once a loop has taken it.
class DeterministicLoop {
public:
    DeterministicLoop(Engine& eng, VirtualTime& time, VirtualGameClock& game_clock, VirtualMainClock& main_clock,
                      DeterministicGameThread& thread, HeadlessAudio* audio = nullptr);
    DeterministicLoop(const DeterministicLoop&) = delete;
    DeterministicLoop& operator=(const DeterministicLoop&) = delete;
    void turn();

private:
    Engine& eng_;
    VirtualTime& time_;
    VirtualGameClock& game_clock_;
    VirtualMainClock& main_clock_;
    DeterministicGameThread& thread_;
    HeadlessAudio* audio_;
    uint32_t last_ms_ = 0xFFFFFFFFu;
    uint64_t main_due_us_ = 0;   // the idle pass's sleep ends
    uint64_t game_wake_us_ = 0;  // the game thread's sleep ends
};

}  // namespace q
