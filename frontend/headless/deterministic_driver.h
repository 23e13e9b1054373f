// The deterministic driver: one thread runs the main thread's work and the game
// thread's ticks in a fixed order on virtual time.
#pragma once
#include <cstdint>

#include "engine/shell/game_thread_control.h"

namespace q {

struct Engine;
class VirtualTime;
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

// One turn of the deterministic loop after the driver delivered the due input:
// the sound mixed up to now and the channels' steps due, the idle pass (once per
// virtual millisecond) and one tick, then virtual time
// moves on by the tick's cost (or by 1 ms while no game thread runs).
class DeterministicLoop {
public:
    DeterministicLoop(Engine& eng, VirtualTime& time, DeterministicGameThread& thread, HeadlessAudio* audio = nullptr)
        : eng_(eng), time_(time), thread_(thread), audio_(audio) {}
    void turn();

private:
    Engine& eng_;
    VirtualTime& time_;
    DeterministicGameThread& thread_;
    HeadlessAudio* audio_;
    uint32_t last_idle_ms_ = 0xFFFFFFFFu;
};

}  // namespace q
