// Fetch and dispatch of one command for a script context.
#pragma once

namespace q {

struct Engine;

// Reads the next opcode of context `ctx` and runs its handler. A context whose
// position has left its script stops: it fetches nothing more (said once).
void fetch_and_dispatch(Engine& eng, int ctx);

}  // namespace q
