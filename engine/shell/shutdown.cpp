#include "engine/shell/shutdown.h"

#include "engine/dialogs/dialog_flow.h"
#include "engine/resources/system_save.h"
#include "engine/script/engine_resources.h"
#include "engine/engine.h"
#include "engine/graphics/frame_buffers.h"
#include "engine/movie/movie_service.h"
#include "engine/script/game_requests.h"
#include "engine/shell/field_service.h"
#include "engine/shell/engine_sound.h"
#include "engine/sound/sound_engine.h"

namespace q {
namespace {

void stop_game_thread(Engine& eng) {
    {
        std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
        set_quit(eng.game, true);
    }
    if (eng.game_thread && eng.shell.started) eng.game_thread->join();
    eng.shell.started = false;
}

// The saved window position follows the window while it is windowed and not
// minimised.
void record_window_position(Engine& eng) {
    if (!eng.plat.window || eng.shell.full_screen || eng.shell.minimized) return;
    int32_t x = eng.res.system_save.window_x, y = eng.res.system_save.window_y;
    eng.plat.window->position(x, y);
    note_window_position(eng.res.system_save, x, y);
}

void write_system_save(Engine& eng) {
    note_engine_mixer_volumes(eng);
    write_engine_settings_block(eng);  // the settings block of the system save
}

// The END question opens under the engine lock.
bool asked_to_quit(Engine& eng) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    return ask_to_quit(eng);
}

}  // namespace

void on_close(Engine& eng) {
    if (eng.shell.ended || eng.game.quit.load(std::memory_order_acquire)) return;
    if (eng.session.exit_confirmation && !eng.shell.exit_confirmed && !eng.session.forced_exit && asked_to_quit(eng))
        return;  // END answers; a confirmed answer closes again
    stop_game_thread(eng);
    commit_fields_at_exit(eng);  // typed names are kept with the settings
    record_window_position(eng);
    note_full_screen_at_exit(eng.res.system_save, eng.shell.full_screen);
    write_system_save(eng);
    release_all(eng);
}

void on_stop_signal(Engine& eng) {
    eng.shell.exit_confirmed = true;
    on_close(eng);
}

void release_all(Engine& eng) {
    stop_movie_at_exit(eng.movie, eng.plat.movies);
    release_sound(sound_env(eng), eng.plat.audio);  // every channel closed, then the device
    restore_system_mixer(eng.sound, eng.plat.mixer);
    release_frame_buffers(eng.gfx);
    if (eng.plat.window) eng.plat.window->close();
    eng.shell.ended = true;
}

}  // namespace q
