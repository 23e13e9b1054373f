// The three small dialogs: END (quit?), RESTART (back to the title?) and
// DISCERROR (insert the game disc). Each is built as a control table with the
// focus on its safe button; a press leaves its answer and a close request.
#pragma once
#include <string_view>

#include "engine/dialogs/dialog_state.h"

namespace q {

enum ConfirmControlId : int16_t {
    kEndText = 30, kEndYes = 31, kEndNo = 32,
    kRestartText = 40, kRestartYes = 41, kRestartNo = 42,
    kDiscErrorTitle = 70, kDiscErrorText = 71, kDiscErrorGroup = 72, kDiscErrorNote = 73,
    kDiscErrorRetry = 74, kDiscErrorQuit = 75,
};

// `short_title` is the game's short title in UTF-8; it goes into the caption.
// END is centred on the desktop while the game is muted by a minimise.
void open_end_dialog(DialogState& d, std::string_view short_title, bool centre_on_desktop);
void open_restart_dialog(DialogState& d, std::string_view short_title);
void open_disc_error_dialog(DialogState& d, std::string_view short_title);

// A press of the control at `index` of an open END, RESTART or DISCERROR
// dialog. Presses after the answer, on other controls or other dialogs do nothing.
void press_confirm_control(DialogState& d, int index);

// The control that Enter presses (the focused button) and the one Esc presses
// (いいえ, 終了する), or -1.
int enter_control(const DialogState& d);
int escape_control(const DialogState& d);

// DISCERROR's answer once it has ended (Waiting before); taking it resets it.
DiscErrorAnswer take_disc_error_answer(DialogState& d);

}  // namespace q
