// Start-up of the resource side: directories, game data, registry paths and
// the system save. (The system image, a picture, is the graphics side's.)
#pragma once

namespace q {

struct Engine;

// False as soon as the game data or the registry paths fail
// (their message was shown); start-up then ends.
bool setup_paths(Engine& eng);

// Disc 0: the base directory chosen from the options, the install root above
// it and every directory formed from the base.
void enter_start_directories(Engine& eng);

}  // namespace q
