// Asking the main window to close, from any thread holding the engine lock.
#pragma once

namespace q {

struct SessionState;

enum class CloseKind {
    Confirm,  // as the close button: the exit confirmation may be asked
    Forced,   // end of the game: no confirmation
    Fatal,    // after a box telling of an error the game cannot go past: no
              // confirmation, and the run is marked as ended by it
};

// Posts a close of the main window; the main thread carries it out.
void request_close(SessionState& session, CloseKind kind);

// The end of the game or a fatal error: both script contexts halt and the
// window closes without asking.
void halt_and_close(SessionState& session, CloseKind kind = CloseKind::Forced);

// Whether a close was posted since the last call; the main thread asks once
// per pass.
bool take_close_request(SessionState& session);

}  // namespace q
