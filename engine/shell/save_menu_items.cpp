#include "engine/shell/save_menu_items.h"

#include <mutex>
#include <string>

#include "engine/dialogs/dialog_flow.h"
#include "engine/engine.h"
#include "engine/shell/display_mode.h"
#include "engine/script/game_requests.h"
#include "engine/script/menu_refresh.h"
#include "engine/session/play_modes.h"
#include "engine/text/save_load_items.h"

namespace q {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// An item missing from the menu counts as disabled.
bool item_enabled(const SessionState& s, int id) {
    for (int i = 0; i < s.menu.count; ++i)
        if (s.menu.items[size_t(i)].id == id) return s.menu.items[size_t(i)].enabled;
    return false;
}

void refresh_items(Engine& eng) {
    refresh_title_item(eng);
    refresh_save_load_items(eng);
}

}  // namespace

void on_save_menu_item(Engine& eng) {
    Lock lock(eng.engine_lock);
    if (!item_enabled(eng.session, kMenuSave)) return;  // a greyed item cannot be chosen
    // A save already under way blocks a second request.
    if (secondary_running(eng.script) || eng.save.save_in_progress) return;
    stop_skip(eng.session);
    request_save(eng.game);
    // Comes after the request, so the items are worked out with it in place.
    refresh_items(eng);
}

void on_load_menu_item(Engine& eng) {
    Lock lock(eng.engine_lock);
    if (!item_enabled(eng.session, kMenuLoad)) return;
    if (secondary_running(eng.script)) return;
    stop_skip(eng.session);
    request_load_screen(eng.game);
    refresh_items(eng);
}

void on_title_menu_item(Engine& eng) {
    Lock lock(eng.engine_lock);
    if (!item_enabled(eng.session, kMenuTitle)) return;
    stop_skip(eng.session);
    confirm_return_to_title(eng);
}

void confirm_return_to_title(Engine& eng) {
    if (eng.game.title_return_request || eng.save.title_pending || eng.save.title_reveal) return;
    // While the RESTART question is up (its はい posts the title return) the
    // pop-up strip stays as it is; the idle pass ends that when the dialog closes.
    Lock lock(eng.engine_lock);
    if (ask_title_return(eng)) set_switching(eng.shell, true);
}

}  // namespace q
