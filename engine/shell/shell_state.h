// Application shell state: the window, its display mode, start and end.
#pragma once
#include <cstdint>

namespace q {

struct ShellState {
    bool os_flag = true;                  // selects QUELON32.ANI
    uint32_t directx_version = 0;
    bool exit_confirmed = false;
    bool restore_title = false;
    bool full_screen = false;
    bool full_screen_available = false;
    bool switching = false;
    bool minimized = false;
    bool popup_shown = false;             // full screen: the pop-up menu strip is up
    bool dialog_from_menu = false;        // a dialog came from the pop-up; it stays up meanwhile
    bool windowed_request = false;        // leave full screen at the next idle pass
    bool minimise_request = false;        // leave full screen minimised (focus went elsewhere)
    bool cursor_shown = true;
    uint32_t cursor_idle_start = 0;       // tick time of the last mouse movement or click
    uint16_t cursor_frames = 0;           // the animated cursor in use (0: the system arrow)
    uint16_t cursor_steps = 0;
    bool menu_resend = false;             // the window needs its menu again (mode switch)
    bool restore_full_screen = false;     // minimised out of full screen: return to it when restored
    // The window's focus, as the script's mouse sampling reads it.
    bool foreground = true;
    bool started = false;                 // the game thread runs
    bool ended = false;                   // shutdown finished
};

}  // namespace q
