#include "engine/shell/window_events.h"

#include "engine/script/flow_input.h"
#include "engine/shell/engine.h"
#include "engine/shell/shutdown.h"

namespace q {
namespace {

void on_menu_command(Engine& eng, int id) {
    switch (id) {
        case kMenuExit: on_close(eng); break;
        default: break;
    }
}

void on_focus_lost(Engine& eng) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    eng.shell.held_skip = 0;
    eng.shell.menu_skip = 0;
}

void on_mouse_button(Engine& eng, EventType type) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    switch (type) {
        case EventType::LButtonDown: eng.shell.held_lbutton = 1; break;
        case EventType::LButtonUp: eng.shell.held_lbutton = 0; break;
        case EventType::RButtonDown: eng.shell.held_rbutton = 1; break;
        case EventType::RButtonUp: eng.shell.held_rbutton = 0; break;
        default: break;
    }
}

void on_minimize(Engine& eng, bool minimized) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    eng.shell.minimized = minimized ? 1 : 0;
}

}  // namespace

void handle_event(Engine& eng, const Event& ev) {
    if (ev.type == EventType::Paint) {
        if (eng.plat.window) eng.plat.window->render();
        return;
    }
    if (eng.game.quit) return;  // nothing is handled before the game runs or while it stops
    switch (ev.type) {
        case EventType::Close: on_close(eng); break;
        case EventType::Menu: on_menu_command(eng, ev.id); break;
        case EventType::FocusLost: on_focus_lost(eng); break;
        case EventType::Minimized: on_minimize(eng, true); break;
        case EventType::Restored: on_minimize(eng, false); break;
        case EventType::LButtonDown:
        case EventType::LButtonUp:
        case EventType::RButtonDown:
        case EventType::RButtonUp:
            on_mouse_button(eng, ev.type);
            script_mouse_event(eng, ev);  // waits, tracking and the choice menu (flow)
            break;
        default: break;
    }
}

}  // namespace q
