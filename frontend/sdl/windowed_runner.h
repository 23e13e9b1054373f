// Normal play: the sdl backend, the threaded driver and the message loop.
#pragma once

namespace q {

struct EngineOptions;

// Returns the process exit status: 0 after the game ended or start-up failed
// with its message, 1 when another copy runs, kExitNoDevices without a display.
int run_windowed(const EngineOptions& options);

// The status when there is no display or sound system to play on: nothing could
// be shown, so the terminal user learns it from the status and the stderr line.
inline constexpr int kExitNoDevices = 4;

}  // namespace q
