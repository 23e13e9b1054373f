// Choosing the draw routine of a slot: the path (2D or 3D), the family and the
// member for the layer's active mode.
#pragma once
#include <array>

#include "engine/graphics/graphics_state.h"

namespace q {

enum DrawFamily : int {
    kFamilyPlain = 0,
    kFamilyShakingRows,
    kFamilyAffineAll,
    kFamilyAffineEven,
    kFamilyAffineOdd,
    kFamilyPerspectiveAll,
    kFamilyPerspectiveEven,
    kFamilyPerspectiveOdd,
    kFamilyCount,
};

using SlotDrawRoutine = void (*)(GraphicsState& g);

// Eight families of five members (one per active mode).
const std::array<std::array<SlotDrawRoutine, 5>, kFamilyCount>& draw_families();

// True when any 3D value of the layer differs from its rest value.
bool takes_3d_path(const Layer& layer);

// The family for the current slot of a layer; -1 when nothing is drawn (depth 0).
int choose_family(GraphicsState& g, const Layer& layer);

// Draws g.current_slot of g.current_layer into the frame buffer.
void draw_current_slot(GraphicsState& g);

// Both slots of a layer in a cross-fade, opaque and over the same rectangle, in
// one pass over the rows with the bits of drawing them one after the other;
// false (nothing drawn) when they do not qualify. The level is this frame's.
bool draw_cross_fade_pair(GraphicsState& g, int layer);

}  // namespace q
