#include "engine/shell/idle_pass.h"

#include "engine/graphics/picture_loaders.h"
#include "engine/script/frame_timing.h"
#include "engine/script/stop_notice.h"
#include "engine/engine.h"
#include "engine/session/play_modes.h"
#include "engine/session/close_request.h"
#include "engine/shell/input.h"
#include "engine/shell/shutdown.h"

namespace q {
namespace {

void serve_menu(Engine& eng) {
    if (!take_menu_change(eng.session)) return;
    if (eng.plat.window) eng.plat.window->set_menu(eng.session.menu);
}

}  // namespace

void idle_pass(Engine& eng) {
    bool latched;
    uint32_t dialog_open, movie;
    {
        std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
        latched = latch_load_requests(eng);  // picture and mask loads; sound requests join them
        dialog_open = eng.game.dialog_open;
        movie = eng.game.movie;
    }
    eng.plat.main_clock->sleep_ms(idle_sleep_ms(dialog_open, movie, latched));
    if (eng.shell.restore_title && eng.plat.window) {
        eng.shell.restore_title = 0;
        eng.plat.window->set_title("QUELON34");
    }
    run_load_requests(eng);
    show_stop_notice(eng);  // a script that stopped on bad data, once
    bool close_now;
    {
        std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
        skip_step(eng);  // input: either skip mode advances the message
        serve_menu(eng);
        close_now = take_close_request(eng.session);
    }
    if (close_now) on_close(eng);
}

}  // namespace q
