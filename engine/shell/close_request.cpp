/*
 * Raises the shell's close flags for the main thread and, for fatal errors, the game's halt flag.
 */
#include "engine/shell/close_request.h"

#include "engine/engine.h"

namespace q {

void request_close(Engine& eng, CloseKind kind) {
    if (kind == CloseKind::Forced) eng.shell.forced_exit = 1;
    eng.shell.close_requested = 1;
}

void halt_and_close(Engine& eng) {
    eng.game.halt = 1;
    request_close(eng, CloseKind::Forced);
}

}  // namespace q
