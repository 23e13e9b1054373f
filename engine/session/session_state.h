// What the player has switched on and what the main window is asked to do: the
// skip and auto modes, the mouse buttons as the game sees them, the menu strip
// and a pending close. Every layer reads these; they change only through the
// functions of engine/session.
#pragma once
#include <cstdint>

#include "platform/events.h"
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
    // The engine's own: the text stream's and self-voicing's toggles.
    kMenuTextOut = 30,
    kMenuVoice = kVoiceMenuCommand,
};

struct SessionState {
    bool exit_confirmation = true;        // ask before closing
    bool forced_exit = false;             // close without confirmation
    bool close_requested = false;         // a close was posted (the window gets WM_CLOSE)
    bool halt = false;                    // a fatal end: neither script context runs again
    bool fatal_box = false;               // the close follows a box telling of a fatal error
    bool menu_changed = false;
    bool auto_mode = false;
    bool held_skip = false;
    bool menu_skip = false;
    bool save_allowed = true;
    bool skip_allowed = true;             // commands 0x120 / 0x121
    // Held-input flags.
    bool held_lbutton = false, held_rbutton = false;
    // The physical mouse buttons, as the script's mouse sampling reads them.
    bool lbutton_down = false, rbutton_down = false;
    // A right-button hold being timed for held skip: armed by the press, seen
    // by the first tick after it, held skip after 500 ms of it.
    bool hold_timing = false;
    bool hold_seen = false;
    uint32_t hold_start = 0;
    MenuStrip menu;
};

}  // namespace q
