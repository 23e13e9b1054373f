// The game thread: one tick at a time. Both drivers (threaded play and the
// deterministic headless run) call these same functions.
#pragma once

namespace q {

struct Engine;

// Start of the thread: raises the timer period, reads the clock, sets the first
// yield deadline and the present bit.
void game_thread_begin(Engine& eng);

// One tick. Returns false when the thread must end (the quit flag is set).
bool game_tick(Engine& eng);

}  // namespace q
