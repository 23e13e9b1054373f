// Dialogs: the open dialog as a table of controls, the requests it leaves for
// the main thread's idle pass, and the option dialog's own records.
#pragma once
#include <cstdint>

#include "engine/dialogs/option_state.h"
#include "platform/dialog_panel.h"

namespace q {

enum class DialogName : uint8_t { None, End, Restart, DiscError, Option, FullScreenMenu };

// What a disc-error dialog ended with.
enum class DiscErrorAnswer : uint8_t { Waiting = 0, Retry = 1, Quit = 2 };

struct DialogState {
    DialogName open = DialogName::None;
    DialogPanel panel;
    bool panel_changed = false;  // the window has not seen the panel's latest form
    // Requests for the idle pass: destroy the dialog, give the focus back.
    bool end_close_request = false;
    bool restart_close_request = false;
    bool option_close_request = false;
    bool focus_request = false;
    // Answers.
    bool quit_confirmed = false;          // END: はい
    bool title_return_confirmed = false;  // RESTART: はい
    DiscErrorAnswer disc_error = DiscErrorAnswer::Waiting;
    uint32_t title_returns = 0;           // confirmed title returns handed to the game thread
    OptionState option;
};

}  // namespace q
