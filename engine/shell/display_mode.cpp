/*
 * Switches the engine between its window and full screen and runs what full screen adds: the
 * pop-up strip, the hiding cursor and a menu of its own. Entering happens at once in
 * enter_full_screen, while leaving is only requested through flags in ShellState and carried out
 * by serve_display_mode on a later idle pass. That pass first leaves if asked, then serves the
 * strip and cursor if still in full screen, and sends the menu last. The event handlers take the
 * engine lock themselves; serve_display_mode relies on its caller holding it.
 */
#include "engine/shell/display_mode.h"

#include "engine/engine.h"
#include "engine/script/game_requests.h"
#include "engine/script/menu_refresh.h"
#include "engine/session/menu.h"
#include "engine/session/play_modes.h"
#include "engine/sound/sound_settings.h"
#include "engine/sound/volume.h"
#include "engine/text/save_load_items.h"

namespace q {
namespace {

constexpr int kPopupIdOffset = 9;         // 11-18 in the window, 20-27 in the pop-up
// The cursor hides only past this age: at 10000 ms it still shows, at 10001 it goes.
constexpr uint32_t kCursorIdleMs = 10000;

GroupVolumes volumes(const Engine& eng) { return group_volumes(eng.res.system_save.settings); }

// Keeps the game's dialog-open flag in step with the strip, so the strip counts as a dialog while
// it is up.
void show_popup(Engine& eng, bool shown) {
    ShellState& s = eng.shell;
    s.popup_shown = shown;
    if (eng.plat.window) eng.plat.window->set_popup_shown(shown);
    if (shown) {
        set_dialog_open(eng.game, true);
        // The strip is worked with the pointer, so a cursor hidden by idling comes back with it.
        if (!s.cursor_shown) {
            s.cursor_shown = true;
            if (eng.plat.window) eng.plat.window->set_cursor_visible(true);
        }
    } else {
        s.dialog_from_menu = false;
        // A dialog may still be up when the strip goes; the flag then stays set.
        if (eng.dialogs.open == DialogName::None) set_dialog_open(eng.game, false);
    }
}

void set_cursor(Engine& eng, bool shown) {
    if (eng.shell.cursor_shown == shown) return;
    eng.shell.cursor_shown = shown;
    if (eng.plat.window) eng.plat.window->set_cursor_visible(shown);
}

void leave_full_screen(Engine& eng, bool minimise) {
    ShellState& s = eng.shell;
    // While this is set serve_popup and full_screen_focus_lost do nothing, so a focus change
    // during the switch cannot ask for a minimise.
    s.switching = true;
    s.windowed_request = false;
    s.minimise_request = false;
    if (eng.plat.window) eng.plat.window->set_full_screen(false);
    s.popup_shown = true;  // the next idle pass does not show it
    s.full_screen = false;
    s.dialog_from_menu = false;
    set_cursor(eng, true);
    if (minimise) {
        // Tells on_window_restored to return to full screen when the window comes back.
        s.restore_full_screen = true;
        if (eng.plat.window) eng.plat.window->minimise();
        mute_minimised(eng.sound);
    } else {
        refresh_title_item(eng);
        refresh_save_load_items(eng);
        refresh_auto_item(eng.session);
    }
    // The window and the strip use different item identifiers, so the menu must be sent again even
    // when the session's menu has not changed.
    s.menu_resend = true;
    s.switching = false;
}

void serve_popup(Engine& eng) {
    ShellState& s = eng.shell;
    if (s.switching || !eng.plat.window) return;
    const int32_t y = eng.plat.window->pointer_window_y();
    // The strip appears with the pointer at height 0 or 1 and hides from 22 down. Between 2 and 21
    // it stays as it is, which keeps it from flickering at the edge. While dialog_from_menu is
    // set, the pointer cannot hide it.
    if (!s.popup_shown && y < 2) show_popup(eng, true);
    else if (s.popup_shown && y > kMenuBarHeight && !s.dialog_from_menu) show_popup(eng, false);
}

void serve_idle_cursor(Engine& eng) {
    ShellState& s = eng.shell;
    if (!s.cursor_shown || eng.game.tick_time - s.cursor_idle_start <= kCursorIdleMs) return;
    if (eng.dialogs.open == DialogName::None && !s.popup_shown) set_cursor(eng, false);
    else s.cursor_idle_start = eng.game.tick_time;
}

void serve_menu(Engine& eng) {
    ShellState& s = eng.shell;
    const bool changed = take_menu_change(eng.session);
    if ((!changed && !s.menu_resend) || !eng.plat.window) return;
    s.menu_resend = false;
    if (!s.full_screen) {
        eng.plat.window->set_menu(eng.session.menu);
        return;
    }
    MenuStrip popup;
    popup_menu_from(eng.session.menu, popup);
    eng.plat.window->set_menu(popup);
}

}  // namespace

void set_switching(ShellState& s, bool on) { s.switching = on; }

void popup_menu_from(const MenuStrip& window_menu, MenuStrip& out) {
    out = window_menu;
    for (int i = 0; i < out.count; ++i) {
        MenuItem& m = out.items[size_t(i)];
        // Tested before the offset is added, while the identifier is still the window menu's: item
        // 13 gets the new text and then becomes 22.
        if (m.id == kMenuFullScreen) m.text = "ｳｨﾝﾄﾞｳ(&W)";
        m.id += kPopupIdOffset;
    }
}

// Undoes the offset of popup_menu_from: 22 gives 13, while 13 is outside the range and comes back
// unchanged. The text-out and voice items are tested by themselves, apart from the run between
// exit and options.
int window_menu_id(int popup_id) {
    if (popup_id >= kMenuExit + kPopupIdOffset && popup_id <= kMenuOptions + kPopupIdOffset)
        return popup_id - kPopupIdOffset;
    if (popup_id == kMenuTextOut + kPopupIdOffset || popup_id == kMenuVoice + kPopupIdOffset)
        return popup_id - kPopupIdOffset;
    return popup_id;
}

void enter_full_screen(Engine& eng) {
    ShellState& s = eng.shell;
    // A repeated call, or one before initialise has set full_screen_available, changes nothing.
    if (!s.full_screen_available || s.full_screen) return;
    s.full_screen = true;
    s.switching = true;
    s.cursor_idle_start = eng.game.tick_time;
    s.popup_shown = false;
    s.dialog_from_menu = false;
    if (eng.plat.window) {
        eng.plat.window->set_popup_shown(false);
        eng.plat.window->set_full_screen(true);
    }
    refresh_title_item(eng);
    refresh_save_load_items(eng);
    if (eng.session.auto_mode) refresh_auto_item(eng.session);
    s.menu_resend = true;
    s.switching = false;
}

void request_windowed(Engine& eng) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    if (!eng.shell.full_screen) return;
    show_popup(eng, false);
    eng.shell.windowed_request = true;
}

void start_display_mode(Engine& eng) {
    const UserSettings& u = eng.res.system_save.settings;
    // With startup_display 0 the last run decides through full_screen_at_exit; with 1 that flag is
    // ignored.
    const bool full = u.startup_display == 2 || (u.startup_display != 1 && u.full_screen_at_exit);
    if (full && eng.shell.full_screen_available) enter_full_screen(eng);
    else eng.shell.full_screen = false;
}

void on_window_minimised(Engine& eng) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    eng.shell.minimized = true;
    mute_minimised(eng.sound);
}

void on_window_restored(Engine& eng) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    ShellState& s = eng.shell;
    // Remembered before the flag is cleared, so that a restore event without an earlier minimise
    // leaves the volumes alone.
    const bool was_minimised = s.minimized;
    s.minimized = false;
    if (s.restore_full_screen) {
        s.restore_full_screen = false;
        unmute_minimised(eng.sound, volumes(eng));
        enter_full_screen(eng);
    } else if (was_minimised) {
        unmute_minimised(eng.sound, volumes(eng));
    }
}

void on_window_maximised(Engine& eng) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    if (!eng.shell.full_screen && eng.shell.full_screen_available) {
        enter_full_screen(eng);
        eng.shell.dialog_from_menu = false;
    }
}

void full_screen_focus_lost(Engine& eng) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    ShellState& s = eng.shell;
    // An open dialog may hold the focus itself, so losing it then does not minimise the game.
    if (!s.full_screen || s.switching || eng.dialogs.open != DialogName::None) return;
    s.minimise_request = true;
    show_popup(eng, false);
}

void note_mouse_activity(Engine& eng) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    set_cursor(eng, true);
    eng.shell.cursor_idle_start = eng.game.tick_time;
}

void show_popup_for_menu_key(Engine& eng) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    if (!eng.shell.full_screen) return;
    if (!eng.shell.popup_shown) show_popup(eng, true);
    // Holds the strip up wherever the pointer is, until popup_key_released or the hiding of the
    // strip clears it.
    eng.shell.dialog_from_menu = true;
}

void hide_popup(Engine& eng) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    if (eng.shell.full_screen && eng.shell.popup_shown) show_popup(eng, false);
}

void popup_key_released(Engine& eng) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    ShellState& s = eng.shell;
    if (!s.full_screen || !s.popup_shown) return;
    if (eng.plat.window && eng.plat.window->pointer_window_y() > kMenuBarHeight) show_popup(eng, false);
    s.dialog_from_menu = false;
}

bool popup_has_keyboard(Engine& eng) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    return eng.shell.full_screen && eng.shell.popup_shown;
}

void serve_display_mode(Engine& eng) {
    ShellState& s = eng.shell;
    // The flag is passed by value, so leave_full_screen can clear it and still know whether to
    // minimise.
    if (s.full_screen && (s.windowed_request || s.minimise_request)) leave_full_screen(eng, s.minimise_request);
    if (s.full_screen) {
        serve_popup(eng);
        serve_idle_cursor(eng);
    }
    serve_menu(eng);
}

}  // namespace q
