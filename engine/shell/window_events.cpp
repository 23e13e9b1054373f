#include "engine/shell/window_events.h"

#include "engine/dialogs/dialog_flow.h"
#include "engine/dialogs/option_flow.h"
#include "engine/engine.h"
#include "engine/session/play_modes.h"
#include "engine/session/menu.h"
#include "engine/shell/input.h"
#include "engine/shell/save_menu_items.h"
#include "engine/shell/shutdown.h"

namespace q {
namespace {

bool menu_item_enabled(const Engine& eng, int id) {
    for (int i = 0; i < eng.session.menu.count; ++i)
        if (eng.session.menu.items[size_t(i)].id == id) return eng.session.menu.items[size_t(i)].enabled;
    return true;
}

// A greyed item sends no command.
void on_menu_command(Engine& eng, int id) {
    if (!menu_item_enabled(eng, id)) return;
    switch (id) {
        case kMenuExit: on_close(eng); break;
        case kMenuOptions: open_option_dialog(eng); break;
        case kMenuSkip: on_skip_menu_item(eng); break;
        case kMenuAuto: on_auto_menu_item(eng); break;
        case kMenuSave: on_save_menu_item(eng); break;
        case kMenuLoad: on_load_menu_item(eng); break;
        case kMenuTitle: on_title_menu_item(eng); break;
        default: break;
    }
}

void on_focus_lost(Engine& eng) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    stop_skip(eng.session);
    eng.shell.foreground = 0;
}

void on_focus_gained(Engine& eng) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    eng.shell.foreground = 1;
}

void on_minimize(Engine& eng, bool minimized) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    eng.shell.minimized = minimized ? 1 : 0;
}

bool is_dialog_event(EventType t) {
    return t == EventType::DialogPress || t == EventType::DialogSet || t == EventType::DialogWords;
}

bool takes_input(EventType t) {
    switch (t) {
        case EventType::Menu:
        case EventType::LButtonDown:
        case EventType::LButtonUp:
        case EventType::RButtonDown:
        case EventType::RButtonUp:
        case EventType::Wheel: return true;
        default: return false;
    }
}

}  // namespace

void handle_event(Engine& eng, const Event& ev) {
    if (ev.type == EventType::Paint) {
        if (eng.plat.window) eng.plat.window->render();
        return;
    }
    if (eng.game.quit.load(std::memory_order_acquire)) return;  // nothing is handled before the game runs or while it stops
    if (is_dialog_event(ev.type) || (window_disabled(eng) && (ev.type == EventType::KeyDown || ev.type == EventType::KeyUp))) {
        handle_dialog_event(eng, ev);
        return;
    }
    if (window_disabled(eng) && takes_input(ev.type)) return;  // the dialog has the window disabled
    switch (ev.type) {
        case EventType::Close: on_close(eng); break;
        case EventType::Menu: on_menu_command(eng, ev.id); break;
        case EventType::FocusLost: on_focus_lost(eng); break;
        case EventType::FocusGained: on_focus_gained(eng); break;
        case EventType::Minimized: on_minimize(eng, true); break;
        case EventType::Restored: on_minimize(eng, false); break;
        case EventType::LButtonDown:
        case EventType::LButtonUp:
        case EventType::RButtonDown:
        case EventType::RButtonUp:
        case EventType::Wheel:
        case EventType::KeyDown:
        case EventType::KeyUp: handle_input_event(eng, ev); break;
        default: break;
    }
}

}  // namespace q
