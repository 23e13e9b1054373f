// Closing the window and releasing everything in order.
#pragma once

namespace q {

struct Engine;

// The window's close handling: asks for confirmation when that is on, then stops
// the game thread, writes the system save and releases everything.
void on_close(Engine& eng);

// SIGTERM, SIGINT or SIGHUP: the close without asking, as a confirmed quit.
void on_stop_signal(Engine& eng);

// Releases what start-up created (also after a failed start-up).
void release_all(Engine& eng);

}  // namespace q
