#include "engine/shell/window_events.h"

#include "engine/dialogs/dialog_flow.h"
#include "engine/shell/display_mode.h"
#include "engine/shell/field_service.h"
#include "engine/shell/gamepad_input.h"
#include "engine/dialogs/option_flow.h"
#include "engine/engine.h"
#include "engine/session/play_modes.h"
#include "engine/session/menu.h"
#include "engine/shell/input.h"
#include "engine/shell/reading_menu.h"
#include "engine/shell/save_menu_items.h"
#include "engine/shell/shutdown.h"

namespace q {
namespace {

// An id that is not in the list counts as enabled; the switch in on_menu_command then decides
// whether it means anything.
bool menu_item_enabled(const Engine& eng, int id) {
    for (int i = 0; i < eng.session.menu.count; ++i)
        if (eng.session.menu.items[size_t(i)].id == id) return eng.session.menu.items[size_t(i)].enabled;
    return true;
}

// The pop-up's commands 20-27 act as the window's 11-18, except 22 (back to
// the window). Each hides the pop-up but the Auto item's; the title and
// option dialogs it opens are marked as coming from the menu.
bool popup_command(Engine& eng, int& id) {
    const int window_id = window_menu_id(id);
    if (window_id == id) return false;
    if (id == kMenuFullScreen + 9) {
        request_windowed(eng);
        return true;
    }
    if (window_id != kMenuAuto) hide_popup(eng);
    {
        std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
        if (window_id == kMenuTitle || window_id == kMenuOptions) eng.shell.dialog_from_menu = true;
    }
    id = window_id;
    return false;
}

void full_screen_item(Engine& eng) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    enter_full_screen(eng);
    eng.shell.dialog_from_menu = false;
}

// The option dialog opens under the engine lock.
void open_options(Engine& eng) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    open_option_dialog(eng);
}

// A greyed item sends no command.
void on_menu_command(Engine& eng, int id) {
    if (popup_command(eng, id)) return;
    if (!menu_item_enabled(eng, id)) return;
    switch (id) {
        case kMenuFullScreen: full_screen_item(eng); break;
        case kMenuExit: on_close(eng); break;
        case kMenuOptions: open_options(eng); break;
        case kMenuSkip: on_skip_menu_item(eng); break;
        case kMenuAuto: on_auto_menu_item(eng); break;
        case kMenuSave: on_save_menu_item(eng); break;
        case kMenuLoad: on_load_menu_item(eng); break;
        case kMenuTitle: on_title_menu_item(eng); break;
        case kMenuTextOut: on_text_stream_item(eng); break;
        case kMenuVoice: on_voice_item(eng); break;
        default: break;
    }
}

void on_focus_lost(Engine& eng) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    stop_skip(eng.session);
    eng.shell.foreground = false;
}

void on_focus_gained(Engine& eng) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    eng.shell.foreground = true;
}


bool is_dialog_event(EventType t) {
    return t == EventType::DialogPress || t == EventType::DialogSet || t == EventType::DialogWords;
}

// Key events are absent because handle_event has already sent them to the dialog when the window
// is disabled.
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

// Movement, any button and the wheel show a cursor hidden in full screen.
bool shows_cursor(EventType type) {
    switch (type) {
        case EventType::MouseMove:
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
    if (ev.type == EventType::Terminate) {  // a stop signal: open dialogs do not hold it
        on_stop_signal(eng);
        return;
    }
    if (Event key; gamepad_as_key(ev, key)) {
        // Start, the pad's menu key, shows the strip and leaves it up: its release
        // is not a key released on the strip (the pad cannot hold it while choosing).
        if (key.type == EventType::KeyUp && key.key == Key::Alt) handle_input_event(eng, key);
        else handle_event(eng, key);
        return;
    }
    if (is_dialog_event(ev.type) || (window_disabled(eng) && (ev.type == EventType::KeyDown || ev.type == EventType::KeyUp))) {
        std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
        handle_dialog_event(eng, ev);
        return;
    }
    if (shows_cursor(ev.type)) note_mouse_activity(eng);
    const bool key = ev.type == EventType::KeyDown || ev.type == EventType::KeyUp;
    const bool to_strip = key && popup_has_keyboard(eng);
    if (ev.type == EventType::KeyDown && ev.key == Key::Alt) show_popup_for_menu_key(eng);
    if (ev.type == EventType::KeyDown && ev.key == Key::F4 && eng.input.held_keys[size_t(Key::Alt)])
        hide_popup(eng);  // Alt+F4 asks to quit as in the window
    if (ev.type == EventType::KeyUp) popup_key_released(eng);
    // The shown strip has the keyboard: only the system keys (Alt, Alt+F4) reach
    // the window's input; Enter, Space and the others do nothing in the game.
    if (to_strip && ev.key != Key::Alt && ev.key != Key::F4) {
        if (ev.type == EventType::KeyUp) release_key_unseen(eng, ev.key);
        return;
    }
    // The dialog has the window disabled.
    if (window_disabled(eng) && (takes_input(ev.type) || ev.type == EventType::TypeText)) return;
    if (handle_field_event(eng, ev)) return;  // typed text, edits, clicks on an edit field
    switch (ev.type) {
        case EventType::Close: on_close(eng); break;
        case EventType::Menu: on_menu_command(eng, ev.id); break;
        case EventType::FocusLost:
            on_focus_lost(eng);
            full_screen_focus_lost(eng);
            break;
        case EventType::FocusGained: on_focus_gained(eng); break;
        case EventType::Minimized: on_window_minimised(eng); break;
        case EventType::Restored: on_window_restored(eng); break;
        case EventType::Maximized: on_window_maximised(eng); break;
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
