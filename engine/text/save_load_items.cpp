/*
 * Works out from the current engine state whether saving and loading are possible and gives both
 * menu items the same answer. Nothing is remembered, so a caller refreshes after changing a flag.
 */
#include "engine/text/save_load_items.h"

#include "engine/engine.h"
#include "engine/session/menu.h"

namespace q {

void refresh_save_load_items(Engine& eng, PageMoment moment) {
    const GameThreadState& g = eng.game;
    const MessageState& m = eng.text.msg;
    const bool quiet = !g.save_request && !g.secondary_start_request && !g.title_return_request &&
                       !secondary_running(eng.script) && !eng.text.backlog.open && eng.session.save_allowed;
    const bool at_page = m.window_visible && (m.waiting || moment == PageMoment::JustLaidOut);
    // An open choice replaces only the page condition; `quiet` is still required.
    const bool enable = quiet && (eng.script.flow.choice.open || at_page);
    set_menu_item_enabled(eng.session, kMenuSave, enable);
    set_menu_item_enabled(eng.session, kMenuLoad, enable);
}

}  // namespace q
