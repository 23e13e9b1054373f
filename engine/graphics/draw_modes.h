// The members of the 2D draw families, one per transition mode: each draws the
// current slot of the current layer at a placement and ends the transition when
// its end condition holds.
#pragma once
#include <array>

#include "engine/graphics/graphics_state.h"
#include "engine/graphics/placement.h"

namespace q {

using ModeRoutine = void (*)(GraphicsState& g, const Placement& p);

// Indexed by the layer's active mode 0-4.
const std::array<ModeRoutine, 5>& mode_routines();

// Mode 1: the bit each screen position needs in the pattern word, by bottom-up
// row mod 4 and column mod 4.
constexpr uint8_t kDitherThreshold[4][4] = {{2, 8, 1, 11}, {12, 6, 15, 5}, {0, 10, 3, 9}, {14, 4, 13, 7}};

inline uint32_t dither_word_outgoing(uint32_t level) { return (0xFFFFu << (level + 1)) & 0xFFFFu; }
inline uint32_t dither_word_incoming(uint32_t level) { return (1u << (level + 1)) - 1; }

}  // namespace q
