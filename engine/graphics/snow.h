// Snow: three systems of flakes, each attached to a scene layer and drawn right
// after it. Flakes fall at random speeds along half-sine sway arcs in a square
// field turned by the wind angle; the field's motion is stepped at the set's
// update interval, and each system fades in and out with the transition modes.
#pragma once
#include <cstdint>

#include "engine/graphics/graphics_state.h"

namespace q {

struct SnowRecord;
struct TransitionRecord;

struct SnowGeometry {
    uint32_t field_size = 0, field_centre = 0, rotation_offset = 0;
    uint32_t extent_x = 0, extent_y = 0, margin_x = 0, margin_y = 0;
    uint32_t particle_count = 0;
};

// The field of a flake of frame size fw x fh over a canvas of W x H at a density
// (flakes per screen area).
SnowGeometry snow_geometry(uint32_t fw, uint32_t fh, uint32_t canvas_w, uint32_t canvas_h, uint32_t density);

// The loader's first step for system k: the parameters of the set's record.
void take_snow_parameters(SnowSystem& sys, const SnowRecord& rec, int k);

// The loader's last step, once every flake is in: geometry, particle ranges of
// the shared table (counts capped so that p + q + r + 1 fits), reseed.
void finish_snow_load(GraphicsState& g);

// 0x71 / 0x72: commit system k.
void commit_snow(GraphicsState& g, int k, uint32_t now);

// 0x7B-0x7E: the fade of system k as pending parameters; `now_start` also starts it.
void set_snow_fade(GraphicsState& g, int k, const TransitionRecord& t, bool fade_out);
void start_snow_fade_now(GraphicsState& g, int k, uint32_t now);

// 0x7A: every system loses its flake, its density and its enabled state.
void stop_all_snow(SnowState& s);

// Clearing the scene layers: every system disabled, the flakes kept.
void reset_snow(SnowState& s);

// Composition after layer `layer`: each enabled system attached to it is
// stepped (animated setting) or placed again (still setting) and drawn.
void step_and_draw_snow(GraphicsState& g, int layer, uint32_t now, bool animated);

// A snow system keeps the scene live.
bool snow_live(const SnowState& s, bool animated);

// The 15-bit generator.
uint32_t snow_random(SnowState& s);

}  // namespace q
