// Application shell state: window, menus, display mode, main-thread requests.
#pragma once
#include <cstdint>
#include <string>

#include "platform/menu_model.h"

namespace q {

enum MenuId : int32_t {
    kMenuExit = 11,
    kMenuTitle = 12,
    kMenuFullScreen = 13,
    kMenuSkip = 14,
    kMenuSave = 15,
    kMenuLoad = 16,
    kMenuAuto = 17,
    kMenuOptions = 18,
};

struct ShellState {
    int32_t window_x = 0, window_y = 0;   // saved window position
    uint32_t os_flag = 1;                 // selects QUELON32.ANI
    uint32_t directx_version = 0;
    uint32_t exit_confirmation = 1;       // ask before closing
    uint32_t exit_confirmed = 0;
    uint32_t forced_exit = 0;             // close without confirmation
    uint32_t close_requested = 0;         // a close was posted (the window gets WM_CLOSE)
    uint32_t restore_title = 0;
    uint32_t full_screen = 0;
    uint32_t full_screen_available = 0;
    uint32_t switching = 0;
    uint32_t minimized = 0;
    uint32_t menu_changed = 0;
    uint32_t auto_mode = 0;
    uint32_t held_skip = 0;
    uint32_t menu_skip = 0;
    uint32_t save_allowed = 1;
    uint32_t skip_allowed = 1;            // commands 0x120 / 0x121
    // Held-input flags.
    uint32_t held_lbutton = 0, held_rbutton = 0, held_ctrl = 0;
    // The window's focus and the physical mouse buttons, as the script's mouse
    // sampling reads them (kept by the input handlers).
    uint32_t foreground = 1;
    uint32_t lbutton_down = 0, rbutton_down = 0;
    MenuStrip menu;
    uint32_t started = 0;                 // the game thread runs
    uint32_t ended = 0;                   // shutdown finished
};

struct EngineOptions {
    std::string game_dir;       // --game
    std::string registry_file;  // --registry
    std::string exe_dir;        // the directory of the running program
    std::string demo_dir;       // the bundled demo's disc-0 folder
    std::string save_root;      // saves go to save_root + "<disc>/" (headless runs); empty: each disc's SAV
};

}  // namespace q
