// Shared state of the game thread's tick loop, guarded by the engine lock.
#pragma once
#include <atomic>
#include <cstdint>

namespace q {

struct GameThreadState {
    uint32_t tick_time = 0;           // clock at the start of the current tick
    uint32_t previous_tick_time = 0;
    int32_t cursor_x = 0, cursor_y = 0;  // client coordinates, refreshed every tick
    // The game thread leaves its loop; cleared right before it starts. It is read
    // outside the lock (the tick's checks, the main thread's event filter), so it
    // is an atomic: stores release what was written before them under the lock,
    // loads acquire it.
    std::atomic<uint32_t> quit{1};
    uint32_t dialog_open = 0;         // a dialog or confirmation is up
    uint32_t work = 0;                // heavy work this tick: the next yield skips its 1 ms sleep
    uint32_t present_bit = 1;
    uint32_t presentation_enable = 1;
    uint32_t forced_redraw = 0;       // set when the secondary context ends
    uint32_t next_present_time = 0;
    uint32_t present_interval = 42;
    uint32_t present_carry = 1;       // commands 0x124 / 0x125
    // Requests for the game thread.
    uint32_t save_request = 0;
    uint32_t secondary_start_request = 0;
    uint32_t title_return_request = 0;
    // Hold-to-skip timing.
    // The yield deadline is the thread's own; it lives here so that both drivers
    // can run the same step function.
    uint32_t yield_deadline = 0;
    uint32_t time_period_raised = 0;  // the 1 ms timer period is in force
    // Statistics for the dump and tests.
    uint32_t last_present_ms = 0;
    uint32_t presents = 0;
    uint64_t ticks = 0;
    // Ticks in a row in which a command ran and no context waited: a script that
    // loops without waiting counts up here for ever.
    uint64_t unwaited_ticks = 0;
    uint32_t movie_flag_seen = 0;     // movie flag remembered at the end of the tick
};

}  // namespace q
