// Where the dialogs meet the rest of the engine: opening them from the close,
// the menu and the keys, the main window disabled while one is up, the events
// that reach them, and the idle pass's destroying of answered dialogs. All are
// called under the engine lock, which the window handlers and the idle pass hold.
#pragma once

namespace q {

struct Engine;
struct Event;

// The window's close asks END first; true when END is (now) up and the close
// must wait for its answer.
bool ask_to_quit(Engine& eng);

// Menu item 12, Esc and Home: ends both skip modes and opens RESTART (nothing
// when another dialog is up). True when RESTART opened: the caller marks the
// shell as switching until the dialog closes.
bool ask_title_return(Engine& eng);

// Opens DISCERROR (modal: the caller keeps the dialog-open flag while it waits
// and reads the answer with take_disc_error_answer).
void show_disc_error(Engine& eng);

// A dialog is up: the main window takes no mouse, keys or menu commands.
bool window_disabled(const Engine& eng);

// Dialog events, and Enter and Esc while a dialog is up. Takes the engine lock.
void handle_dialog_event(Engine& eng, const Event& ev);

// What the idle pass does after serve_dialogs: close the window when END
// confirmed the quit, and end the shell's switching once RESTART has closed.
struct DialogsServed {
    bool quit = false;
    bool restart_closed = false;
};

// Idle pass, under the engine lock: destroys answered dialogs, clears the
// dialog-open flag, carries out a confirmed title return, runs the option
// dialog's timer and shows the window the dialog's latest form.
DialogsServed serve_dialogs(Engine& eng);

}  // namespace q
