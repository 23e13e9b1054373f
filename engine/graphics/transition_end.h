// Ending a layer's transition: from the slot drawn first in the frame where the
// end condition holds, or at once when a layer is prepared or committed.
#pragma once

#include "engine/graphics/graphics_state.h"

namespace q {

inline int front_slot(const GraphicsState& g, int layer) { return 2 * layer + int(g.layers[size_t(layer)].tr.front_selector & 1); }
inline int back_slot(const GraphicsState& g, int layer) { return 2 * layer + 1 - int(g.layers[size_t(layer)].tr.front_selector & 1); }

// Hides a slot and clears its transition flags.
void retire_slot(GraphicsState& g, int layer, int slot);

// The end handling performed by the draw routine of `slot`.
void end_transition_from(GraphicsState& g, int layer, int slot);

// Brings a running transition of the layer to its end state at once: the
// outgoing slot is retired (or the selector flips for swap-at-end), a slot still
// coming in becomes the front, and the active mode becomes 0.
void finish_transition(GraphicsState& g, int layer);

}  // namespace q
