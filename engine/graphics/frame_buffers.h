// The graphics record's screen-sized buffers: made at start-up, given back at
// exit, and the pictures nothing shows given back on the script's request.
#pragma once
#include "engine/graphics/graphics_state.h"

namespace q {

// The frame, the snapshot and the 3D placement's coverage, all cleared.
void create_frame_buffers(GraphicsState& g);

// The frame, the snapshot and the coverage, memory included.
void release_frame_buffers(GraphicsState& g);

// The buffers of every slot (the system layer's included) that shows nothing,
// the system layer's mask plane while no transition of that layer uses it, the
// frames of animations that neither show nor wait for a commit, and the snow
// systems' flake pictures once unloaded and mask planes while they are idle.
void release_unshown_pictures(GraphicsState& g);

}  // namespace q
