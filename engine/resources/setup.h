// Start-up of the resource side: the directories of disc 0. (Loading the game
// data, the registry paths and the system save, with their messages, is
// start-up's: setup_paths in engine/script/engine_resources.h.)
#pragma once
#include <string>

namespace q {

struct Paths;

// Disc 0: the base directory `base` (choose_base_directory), the install root
// above it, the folder saves go to (`save_root`, empty: each disc's SAV) and
// every directory formed from the base.
void enter_start_directories(Paths& paths, const std::string& base, const std::string& save_root);

}  // namespace q
