// Returning an engine to the state of a freshly made one, for runs that reuse
// one engine (the fuzzers): every subsystem's state is made anew; the platform,
// the options, the game thread control and the opcode table stay.
#pragma once

namespace q {

struct Engine;

// Every state record is destroyed and built again in place, so that nothing of
// an earlier run survives (buffers included). The engine's locks must not be
// held and no game thread may run.
void reset_engine_state(Engine& eng);

}  // namespace q
