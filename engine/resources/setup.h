// Start-up of the resource side: the directories of disc 0. (Loading the game
// data, the registry paths and the system save, with their messages, is
// start-up's: setup_paths in engine/script/engine_resources.h.)
#pragma once

namespace q {

struct EngineOptions;
struct Paths;

// Disc 0: the base directory chosen from the options, the install root above
// it and every directory formed from the base.
void enter_start_directories(Paths& paths, const EngineOptions& options);

}  // namespace q
