/*
 * Works out the game's directories and then loads what depends on them, with the system save last
 * because its folder, first-run defaults and expected size come from the steps before it.
 */
#include "engine/resources/setup.h"

#include "engine/resources/base_directory.h"
#include "engine/resources/game_data.h"
#include "engine/resources/paths.h"
#include "engine/resources/registry_paths.h"
#include "engine/resources/system_save.h"
#include "engine/engine.h"

namespace q {

void enter_start_directories(Engine& eng) {
    Paths& paths = eng.res.paths;
    paths.disc = 0;
    paths.base = choose_base_directory(eng.options);
    paths.install_root = parent_directory(paths.base);
    paths.save_root = eng.options.save_root;
    derive_base_directories(paths);
}

// An early failure returns before load_system_save, so no fresh save is created from an incomplete
// configuration.
bool setup_paths(Engine& eng) {
    enter_start_directories(eng);
    if (!load_game_data(eng)) return false;
    load_registry(eng);
    if (!read_registry_paths(eng)) return false;
    // System save: load the current disc's system save, first-run defaults allowed
    // (load_system_save(eng, true)).
    load_system_save(eng, true);
    return true;
}

}  // namespace q
