// Start-up of the resource side: directories, game data, registry paths,
// system save and system image.
#pragma once

namespace q {

struct Engine;

// False as soon as the game data, the registry paths or the system image fail
// (their message was shown); start-up then ends.
bool setup_paths(Engine& eng);

}  // namespace q
