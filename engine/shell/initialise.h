// The start-up steps after the single-instance lock and the probe.
#pragma once

namespace q {

struct Engine;

// Directories, the game data file, the registry paths, the system save and the
// system image. False when start-up must end (the message was shown).
bool setup_paths_and_data(Engine& eng);

// Buffers, tables, the first scenario, the locks' users and the game thread.
void initialise(Engine& eng);

}  // namespace q
