// Returning the graphics record to the state of a fresh one, for runs that
// reuse one engine.
#pragma once

namespace q {

struct GraphicsState;

// Afterwards `g` equals a freshly made GraphicsState in every member, buffers
// included. Layers that still equal a fresh layer byte for byte are left as
// they are: the 257 layers are most of the record (their motion paths) and a
// run changes few of them, so a reset writes little more than what the run did.
void reset_graphics_state(GraphicsState& g);

}  // namespace q
