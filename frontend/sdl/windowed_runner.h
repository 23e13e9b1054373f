// Normal play: the sdl backend, the threaded driver and the message loop.
#pragma once

namespace q {

struct EngineOptions;

// Returns the process exit status: 0 after the game ended or start-up failed,
// 1 when another copy runs.
int run_windowed(const EngineOptions& options);

}  // namespace q
