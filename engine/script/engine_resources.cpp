/*
 * Runs the resource loads and shows the player a message when one fails, returning false so that
 * the caller decides what ends. It also writes the settings block with a window position chosen
 * from the window's present state.
 */
#include "engine/script/engine_resources.h"

#include "common/log.h"
#include "engine/engine.h"
#include "engine/resources/base_directory.h"
#include "engine/resources/game_data.h"
#include "engine/resources/registry_paths.h"
#include "engine/resources/setup.h"
#include "engine/resources/system_save.h"

namespace q {
namespace {

void window_position_to_store(const Engine& eng, int32_t& x, int32_t& y) {
    const SystemSaveState& st = eng.res.system_save;
    // Minimised is tested first, since a minimised window does not report the place it will be
    // restored to.
    if (eng.shell.minimized) {
        x = st.loaded_x;
        y = st.loaded_y;
    } else if (!eng.shell.full_screen && eng.plat.window) {
        eng.plat.window->position(x, y);
    } else {
        x = st.window_x;
        y = st.window_y;
    }
}

}  // namespace

std::string start_base_directory(const EngineOptions& o) {
    return choose_base_directory(o.game_dir, o.exe_dir, o.demo_dir);
}

void show_installation_error(Engine& eng) {
    show_box(eng, kInstallErrorCaption, installation_error_text(eng.res.config), BoxButtons::Ok);
}

bool load_engine_game_data(Engine& eng) {
    Status loaded = load_game_data(eng.res);
    if (loaded) return true;
    log_line(loaded.message());
    // The text's advice is for Windows; the line after it says what is wrong.
    show_box(eng, kGameDataCaption, std::string(kGameDataFailureText) + "\n\n" + loaded.message(), BoxButtons::Ok);
    return false;
}

bool read_engine_registry_paths(Engine& eng) {
    Status read = read_registry_paths(eng.res);
    if (read) return true;
    log_line(read.message());
    show_installation_error(eng);
    return false;
}

// The order matters: the directories locate the game data, and the game data's configuration is
// what the registry key is built from. The registry has to be loaded before its paths are read. A
// failure returns at once, so the system save is not loaded then.
bool setup_paths(Engine& eng) {
    enter_start_directories(eng.res.paths, start_base_directory(eng.options), eng.options.save_root);
    if (!load_engine_game_data(eng)) return false;
    load_registry(eng.res, eng.options.registry_file);
    if (!read_engine_registry_paths(eng)) return false;
    load_system_save(eng.res, true);  // first-run defaults allowed
    return true;
}

void write_engine_settings_block(Engine& eng) {
    int32_t x = 0, y = 0;
    window_position_to_store(eng, x, y);
    write_settings_block(eng.res, x, y, eng.shell.full_screen);
}

}  // namespace q
