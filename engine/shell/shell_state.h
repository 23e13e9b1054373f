// Application shell state: the window, its display mode, start and end.
#pragma once
#include <cstdint>

namespace q {

struct ShellState {
    uint32_t os_flag = 1;                 // selects QUELON32.ANI
    uint32_t directx_version = 0;
    uint32_t exit_confirmed = 0;
    uint32_t restore_title = 0;
    uint32_t full_screen = 0;
    uint32_t full_screen_available = 0;
    uint32_t switching = 0;
    uint32_t minimized = 0;
    uint32_t popup_shown = 0;             // full screen: the pop-up menu strip is up
    uint32_t dialog_from_menu = 0;        // a dialog came from the pop-up; it stays up meanwhile
    uint32_t windowed_request = 0;        // leave full screen at the next idle pass
    uint32_t minimise_request = 0;        // leave full screen minimised (focus went elsewhere)
    uint32_t cursor_shown = 1;
    uint32_t cursor_idle_start = 0;       // tick time of the last mouse movement or click
    uint16_t cursor_frames = 0;           // the animated cursor in use (0: the system arrow)
    uint16_t cursor_steps = 0;
    uint32_t menu_resend = 0;             // the window needs its menu again (mode switch)
    uint32_t restore_full_screen = 0;     // minimised out of full screen: return to it when restored
    // The window's focus, as the script's mouse sampling reads it.
    uint32_t foreground = 1;
    uint32_t started = 0;                 // the game thread runs
    uint32_t ended = 0;                   // shutdown finished
};

}  // namespace q
