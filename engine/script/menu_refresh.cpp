/*
 * Recomputes from the current game state whether the Title menu item can be chosen and hands the
 * result to the session's menu.
 */
#include "engine/script/menu_refresh.h"

#include "engine/engine.h"
#include "engine/session/menu.h"

namespace q {
namespace {

bool title_allowed_in(const GameConfig& config, uint16_t scenario) {
    if (scenario == config.text.title_scenario) return false;
    for (uint16_t s : config.no_title_scenarios)
        if (scenario == s) return false;
    return true;
}

}  // namespace

void refresh_title_item(Engine& eng) {
    // The flags read here are guarded by the engine lock, which this function does not take
    // itself.
    const GameThreadState& g = eng.game;
    bool enabled = !g.save_request && !g.secondary_start_request && !g.title_return_request && !secondary_running(eng.script) &&
                   !eng.text.backlog.open &&
                   title_allowed_in(eng.res.config, eng.script.contexts[kMainContext].scenario);
    set_menu_item_enabled(eng.session, kMenuTitle, enabled);
}

}  // namespace q
