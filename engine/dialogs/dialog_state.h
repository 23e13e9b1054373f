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
    uint32_t panel_changed = 0;  // the window has not seen the panel's latest form
    // Requests for the idle pass: destroy the dialog, give the focus back.
    uint32_t end_close_request = 0;
    uint32_t restart_close_request = 0;
    uint32_t option_close_request = 0;
    uint32_t focus_request = 0;
    // Answers.
    uint32_t quit_confirmed = 0;          // END: はい
    uint32_t title_return_confirmed = 0;  // RESTART: はい
    DiscErrorAnswer disc_error = DiscErrorAnswer::Waiting;
    uint32_t title_returns = 0;           // confirmed title returns handed to the game thread
    OptionState option;
};

}  // namespace q
