// The level routines: the step of a layer's transition at the frame's time.
#pragma once
#include <array>
#include <cstdint>

#include "engine/graphics/graphics_state.h"

namespace q {

using LevelRoutine = void (*)(FrameLevel& out, const LayerTransition& tr, uint32_t now);

// Indexed by the active mode: none, 16 steps, 256 steps (modes 2 and 3), mask.
const std::array<LevelRoutine, 5>& level_routines();

inline void run_level_routine(FrameLevel& out, const LayerTransition& tr, uint32_t now) {
    level_routines()[tr.active_mode < 5 ? tr.active_mode : 0](out, tr, now);
}

// Mask values of a running mode-4 transition as the row routines need them.
MaskStep mask_step(const FrameLevel& level);

}  // namespace q
