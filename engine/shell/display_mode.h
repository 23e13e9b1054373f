// Windowed and full screen: entering and leaving full screen, the pop-up menu
// strip of full screen, minimising out of it and coming back, and the idle
// cursor. Full screen is the whole desktop with the frame scaled and its aspect
// kept; the display mode itself is never changed.
#pragma once
#include "engine/shell/shell_state.h"
#include "platform/menu_model.h"

namespace q {

struct Engine;

// The pop-up's menu-bar height: the strip's height plus one pixel.
constexpr int kMenuBarHeight = 21;

// Menu item 13, maximising, start-up and the return after a minimise.
void enter_full_screen(Engine& eng);
// Pop-up item 22: back to the window at the next idle pass.
void request_windowed(Engine& eng);

// Start-up: the setting's display mode (1 window, 2 full screen, else as the
// last run ended).
void start_display_mode(Engine& eng);

// Window state events (take the engine lock).
void on_window_minimised(Engine& eng);
void on_window_restored(Engine& eng);
void on_window_maximised(Engine& eng);
// Focus went to another application; full screen minimises.
void full_screen_focus_lost(Engine& eng);
// A mouse movement or click: the cursor shows and its idle time restarts.
void note_mouse_activity(Engine& eng);
// Alt in full screen shows the pop-up and keeps it up (dialog-from-menu).
void show_popup_for_menu_key(Engine& eng);
// The pop-up's commands and Alt+F4 hide it (takes the engine lock).
void hide_popup(Engine& eng);
// A key released while the pop-up has the keyboard: with the pointer below the
// strip it hides; either way the menu key no longer holds it up (takes the
// engine lock).
void popup_key_released(Engine& eng);
// Full screen with the strip shown: it has the keyboard focus (takes the engine lock).
bool popup_has_keyboard(Engine& eng);

// A mode switch or a title-return question is under way: the pop-up is
// neither shown nor hidden meanwhile.
void set_switching(ShellState& s, bool on);

// Idle pass, under the engine lock: leaves full screen on request, shows or
// hides the pop-up by the cursor's height, hides an idle cursor, and hands the
// window its menu (the window's or, in full screen, the pop-up's).
void serve_display_mode(Engine& eng);

// The pop-up's items from the window menu's: identifiers 20-27, item 22 "ｳｨﾝﾄﾞｳ(&W)".
void popup_menu_from(const MenuStrip& window_menu, MenuStrip& out);
// The window-menu identifier of a pop-up command (20-27 -> 11-18), else the same.
int window_menu_id(int popup_id);

}  // namespace q
