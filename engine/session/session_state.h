// What the player has switched on and what the main window is asked to do: the
// skip and auto modes, the mouse buttons as the game sees them, the menu strip
// and a pending close. Every layer reads these; they change only through the
// functions of engine/session.
#pragma once
#include <cstdint>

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

struct SessionState {
    uint32_t exit_confirmation = 1;       // ask before closing
    uint32_t forced_exit = 0;             // close without confirmation
    uint32_t close_requested = 0;         // a close was posted (the window gets WM_CLOSE)
    uint32_t halt = 0;                    // a fatal end: neither script context runs again
    uint32_t menu_changed = 0;
    uint32_t auto_mode = 0;
    uint32_t held_skip = 0;
    uint32_t menu_skip = 0;
    uint32_t save_allowed = 1;
    uint32_t skip_allowed = 1;            // commands 0x120 / 0x121
    // Held-input flags.
    uint32_t held_lbutton = 0, held_rbutton = 0;
    // The physical mouse buttons, as the script's mouse sampling reads them.
    uint32_t lbutton_down = 0, rbutton_down = 0;
    // A right-button hold being timed for held skip: armed by the press, seen
    // by the first tick after it, held skip after 500 ms of it.
    uint32_t hold_timing = 0;
    uint32_t hold_seen = 0;
    uint32_t hold_start = 0;
    MenuStrip menu;
};

}  // namespace q
