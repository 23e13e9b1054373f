// The effects that make a tick slow, counted for the present interval: each
// snow system that is on, each layer whose frame animation runs and each layer
// that spins on its own.
#pragma once
#include <cstdint>

#include "engine/graphics/graphics_state.h"

namespace q {

uint32_t count_heavy_effects(const GraphicsState& g);

}  // namespace q
