// Event routing, the held-input test, and the skip and auto modes of the menu.
#include <algorithm>
#include <mutex>

#include "engine/engine.h"
#include "engine/session/play_modes.h"
#include "engine/shell/input.h"
#include "engine/shell/input_parts.h"
#include "engine/session/menu.h"
#include "engine/script/flow_input.h"

namespace q {
namespace {

// Reads the save item's enabled flag from the menu; a menu without that item counts as disabled.
bool save_load_enabled(const SessionState& s) {
    for (int i = 0; i < s.menu.count; ++i)
        if (s.menu.items[size_t(i)].id == kMenuSave) return s.menu.items[size_t(i)].enabled;
    return false;
}

}  // namespace

void handle_input_event(Engine& eng, const Event& ev) {
    switch (ev.type) {
        case EventType::LButtonDown:
        case EventType::LButtonUp:
        case EventType::RButtonDown:
        case EventType::RButtonUp:
        case EventType::Wheel: handle_mouse_event(eng, ev); break;
        case EventType::KeyDown:
        case EventType::KeyUp: handle_key_event(eng, ev); break;
        default: break;
    }
}

// A key's handler passes its own key. With only Enter down, any_held(eng, Key::Enter) is false,
// while the mouse handlers' any_held(eng) is true and keeps them from acting.
bool any_held(const Engine& eng, Key except) {
    const SessionState& s = eng.session;
    if (s.held_lbutton || s.held_rbutton || (eng.input.held_keys[size_t(Key::Ctrl)] && except != Key::Ctrl)) return true;
    for (int k = 1; k < kKeyCount; ++k) {
        const Key key = Key(k);
        if (key == except || key == Key::Ctrl || key == Key::Alt || key == Key::F4) continue;
        if (eng.input.held_keys[size_t(k)]) return true;
    }
    return false;
}

bool in_title_scenario(const Engine& eng) {
    // Taken from the main context, so a running secondary context does not change the answer.
    const uint16_t scenario = eng.script.contexts[kMainContext].scenario;
    const GameConfig& c = eng.res.config;
    return scenario == c.text.title_scenario ||
           std::find(c.no_title_scenarios.begin(), c.no_title_scenarios.end(), scenario) !=
               c.no_title_scenarios.end();
}

void on_skip_menu_item(Engine& eng) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    SessionState& s = eng.session;
    const GameThreadState& g = eng.game;
    // An open choice menu blocks menu skip unless the player's choice_in_skip setting permits it.
    const bool choice_ok = !eng.script.flow.choice.open || eng.res.system_save.settings.choice_in_skip;
    // A disabled save item refuses the skip only while saving is allowed. With save_allowed false
    // the item's state is ignored, so scenes that forbid saving can still be skipped.
    if (s.skip_allowed && choice_ok && (save_load_enabled(s) || !s.save_allowed) && !g.save_request &&
        !eng.text.backlog.open && !secondary_running(eng.script) && !s.menu_skip)
        start_menu_skip(s);
}

void on_auto_menu_item(Engine& eng) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    toggle_auto_mode(eng.session);
    // Follows the toggle under the same lock, so the menu item is refreshed from the new mode.
    refresh_auto_item(eng.session);
}

// Makes at most one advance per call, so the pace of skipping is the pace of the calls.
void skip_step(Engine& eng) {
    if (skip_running(eng.session)) advance_or_click(eng);
}

}  // namespace q
