// Shared state of the game thread's tick loop, guarded by the engine lock.
#pragma once
#include <atomic>
#include <cstdint>

namespace q {

constexpr uint64_t kScenarioLoadWork = 100;

struct GameThreadState {
    uint32_t tick_time = 0;           // clock at the start of the current tick
    uint32_t previous_tick_time = 0;
    int32_t cursor_x = 0, cursor_y = 0;  // client coordinates, refreshed every tick
    // The game thread leaves its loop; cleared right before it starts. It is read
    // outside the lock (the tick's checks, the main thread's event filter), so it
    // is an atomic: stores release what was written before them under the lock,
    // loads acquire it.
    std::atomic<bool> quit{true};
    bool dialog_open = false;         // a dialog or confirmation is up
    bool work = false;                // heavy work this tick: the next yield skips its 1 ms sleep
    bool present_bit = true;
    bool presentation_enable = true;
    bool forced_redraw = false;       // set when the secondary context ends
    uint32_t next_present_time = 0;
    uint32_t present_interval = 42;
    bool present_carry = true;        // commands 0x124 / 0x125
    // Requests for the game thread.
    bool save_request = false;
    bool secondary_start_request = false;
    bool title_return_request = false;
    // Hold-to-skip timing.
    // The yield deadline is the thread's own; it lives here so that both drivers
    // can run the same step function.
    uint32_t yield_deadline = 0;
    // Commands ran since the main thread was last woken for what they may have
    // posted, and when that was (tick time).
    bool work_unannounced = false;
    uint32_t last_work_wake = 0;
    bool time_period_raised = false;  // the 1 ms timer period is in force
    // Statistics for the dump and tests.
    uint32_t last_present_ms = 0;
    uint32_t presents = 0;
    uint64_t ticks = 0;
    // The work scripts did since a context last waited: commands count 1 each,
    // scenario loads kScenarioLoadWork (a file read and its read flags). A script
    // that loops without waiting counts up here for ever; the headless runner
    // ends it as a runaway at its limit.
    uint64_t unwaited_work = 0;
    uint64_t unwaited_commands = 0, unwaited_loads = 0;
    bool movie_flag_seen = false;     // movie flag remembered at the end of the tick
};

}  // namespace q
