#include "engine/shell/idle_pass.h"

#include "common/sjis.h"
#include "engine/dialogs/confirm_dialogs.h"
#include "engine/dialogs/dialog_flow.h"
#include "engine/shell/display_mode.h"
#include "engine/shell/field_service.h"
#include "engine/shell/game_cursor.h"
#include "engine/resources/paths.h"
#include "engine/graphics/picture_loaders.h"
#include "engine/script/frame_timing.h"
#include "engine/script/stop_notice.h"
#include "engine/engine.h"
#include "engine/session/play_modes.h"
#include "engine/session/close_request.h"
#include "engine/movie/movie_service.h"
#include "engine/shell/input.h"
#include "engine/shell/picture_loads.h"
#include "engine/shell/shutdown.h"
#include "engine/shell/engine_sound.h"
#include "engine/sound/sound_engine.h"
#include "engine/sound/sound_service.h"
#include "engine/sound/sound_settings.h"

namespace q {
namespace {

// With nothing latched, no dialog, no movie and no skip advancing the message,
// the pass's 1 ms sleep may become a wait for the window's events: the game
// thread wakes the main thread when a command may have posted work.
constexpr uint32_t kLongestIdleWaitMs = 50;
// The window shows the game's frame again (a movie covered it).
void repaint_frame(Engine& eng) {
    if (eng.plat.window && !eng.gfx.frame.empty())
        eng.plat.window->present(eng.gfx.frame.data(), 0, 0, kScreenWidth, kScreenHeight);
}

// A voice or BGM file on a missing disc: DISCERROR asks for the disc.
// Shown for a new failure once no other dialog is up, and again for a failure
// still waiting once the dialog has gone (its answer went to another channel).
DiscAnswer disc_error_dialog(Engine& eng, bool /*open*/) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    switch (take_disc_error_answer(eng.dialogs)) {
        case DiscErrorAnswer::Retry:
            eng.shell.cursor_idle_start = eng.game.tick_time;  // the cursor-idle timer starts again
            return DiscAnswer::Retry;
        case DiscErrorAnswer::Quit: return DiscAnswer::Quit;
        case DiscErrorAnswer::Waiting: break;
    }
    if (eng.dialogs.open == DialogName::None) show_disc_error(eng);
    return DiscAnswer::Waiting;
}

// A script that stopped on bad data is told of once: the box's text is taken
// under the engine lock and shown outside it.
void show_stop_notice(Engine& eng) {
    std::string text, caption;
    {
        std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
        int ctx = take_stop_notice(eng.script);
        if (ctx < 0) return;
        text = stop_notice_text(eng.script, eng.res.paths, ctx);
        caption = cp932_to_utf8(eng.res.config.window_title.data());
    }
    show_box(eng, caption, text, BoxButtons::Ok);
}

}  // namespace

bool idle_pass(Engine& eng) {
    bool latched, skipping;
    uint32_t dialog_open, movie;
    {
        std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
        latched = latch_load_requests(eng.gfx);  // picture and mask loads
        latched |= latch_sound_requests(eng.sound);
        dialog_open = eng.game.dialog_open;
        movie = eng.movie.playing;
        skipping = skip_running(eng.session);
    }
    uint32_t sleep = idle_sleep_ms(dialog_open, movie, latched);
    if (sleep == 1 && !skipping) eng.plat.main_clock->idle_wait(sleep, kLongestIdleWaitMs);
    else eng.plat.main_clock->sleep_ms(sleep);
    if (eng.shell.restore_title && eng.plat.window) {
        eng.shell.restore_title = false;
        eng.plat.window->set_title("QUELON34");
    }
    run_load_requests(eng);
    dispatch_engine_sound_requests(eng, disc_error_dialog);
    show_stop_notice(eng);  // a script that stopped on bad data, once
    bool close_now;
    {
        std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
        MovieSoundOut sound = movie_sound_out(eng.sound, group_volumes(eng.res.system_save.settings));
        if (serve_movie(eng.movie, eng.plat.movies, eng.res.paths.movie, sound, eng.reports)) repaint_frame(eng);
        skip_step(eng);
        if (take_cursor_reload(eng.res.paths)) load_game_cursor(eng);  // after a disc switch
        serve_fields(eng);  // the text-input fields' requests
        const DialogsServed served = serve_dialogs(eng);
        if (served.restart_closed) set_switching(eng.shell, false);
        if (served.quit) {  // END confirmed the quit
            eng.shell.exit_confirmed = true;
            request_close(eng.session, CloseKind::Confirm);
        }
        serve_display_mode(eng);  // full screen, the pop-up, the idle cursor, the menu
        close_now = take_close_request(eng.session);
    }
    if (close_now) on_close(eng);
    return latched;
}

}  // namespace q
