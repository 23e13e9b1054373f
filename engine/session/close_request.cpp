/*
 * Posts a close as a flag that take_close_request reads and clears, so several requests between
 * two polls count as one.
 */
#include "engine/session/close_request.h"

#include "engine/session/session_state.h"

namespace q {

void request_close(SessionState& session, CloseKind kind) {
    if (kind != CloseKind::Confirm) session.forced_exit = true;
    if (kind == CloseKind::Fatal) session.fatal_box = true;
    session.close_requested = true;
}

void halt_and_close(SessionState& session, CloseKind kind) {
    session.exit_confirmation = false;
    session.halt = true;
    // Confirm becomes Forced because it alone would leave forced_exit unset.
    request_close(session, kind == CloseKind::Confirm ? CloseKind::Forced : kind);
}

bool take_close_request(SessionState& session) {
    const bool posted = session.close_requested != 0;
    session.close_requested = false;
    return posted;
}

}  // namespace q
