// Drawing a run of source pixels onto one frame row by the rule of a transition
// mode: the 3D renderers and the snow draw through these, the 2D families
// through their own row loops. Same per-pixel rules, same row routines.
#pragma once
#include <cstdint>

#include "engine/graphics/graphics_state.h"

namespace q {

struct RunRule {
    uint8_t mode = 0;               // 0-4
    bool alpha = false;             // the source has per-pixel opacity
    bool outgoing = false;          // the outgoing side of the transition
    uint32_t level = 0;             // modes 1-3
    MaskStep mask;                  // mode 4
    const uint8_t* mask_plane = nullptr;  // screen-sized, bottom-up; null reads as 0
    const RowOps* ops = nullptr;
};

// The rule of a layer's (or snow system's) transition for this frame.
RunRule run_rule(const GraphicsState& g, const LayerTransition& tr, bool alpha, bool outgoing);

// Draws n source pixels at frame column x of bottom-up row `row` (all inside the screen).
void draw_run(const RunRule& rule, uint32_t* frame, int x, int row, const uint32_t* src, int n);

// The end condition of the rule's mode holds at this frame's level.
bool run_rule_ended(const RunRule& rule, const FrameLevel& level);

}  // namespace q
