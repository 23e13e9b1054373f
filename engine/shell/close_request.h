// Asking the main window to close, from any thread holding the engine lock.
#pragma once

namespace q {

struct Engine;

enum class CloseKind {
    Confirm,  // as the close button: the exit confirmation may be asked
    Forced,   // end of the game or a fatal error: no confirmation
};

// Posts a close of the main window; the main thread carries it out.
void request_close(Engine& eng, CloseKind kind);

// Halts both script contexts and posts a forced close (fatal errors).
void halt_and_close(Engine& eng);

}  // namespace q
