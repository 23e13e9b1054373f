/*
 * Keeps close requests as flags in the session state, which the main thread collects in a later
 * pass.
 */
#include "engine/session/close_request.h"

#include "engine/session/session_state.h"

namespace q {

void request_close(SessionState& session, CloseKind kind) {
    if (kind == CloseKind::Forced) session.forced_exit = 1;
    session.close_requested = 1;
}

void halt_and_close(SessionState& session) {
    session.exit_confirmation = 0;
    session.halt = 1;
    request_close(session, CloseKind::Forced);
}

bool take_close_request(SessionState& session) {
    const bool posted = session.close_requested != 0;
    // Reading clears the flag, so several posts between two calls count as one close.
    session.close_requested = 0;
    return posted;
}

}  // namespace q
