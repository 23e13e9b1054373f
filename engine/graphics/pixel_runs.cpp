/*
 * Applies one transition rule to horizontal runs of pixels. run_rule gathers the layer's mode and
 * the frame's level into a RunRule, draw_run uses it for any number of runs, and run_rule_ended
 * tells the caller afterwards whether the transition is over. The rule points into the layer's
 * mask plane and the state's row routines, so it must not outlive them.
 */
#include "engine/graphics/pixel_runs.h"

#include <cstring>

#include "engine/graphics/blend.h"
#include "engine/graphics/draw_modes.h"
#include "engine/graphics/level.h"

namespace q {

RunRule run_rule(const GraphicsState& g, const LayerTransition& tr, bool alpha, bool outgoing) {
    RunRule r;
    r.mode = tr.active_mode < 5 ? tr.active_mode : 0;
    r.alpha = alpha;
    r.outgoing = outgoing;
    r.level = g.level.level;
    r.mask = mask_step(g.level);
    r.mask_plane = tr.mask_plane.get();
    r.ops = &g.ops;
    return r;
}

void draw_run(const RunRule& r, uint32_t* frame, int x, int row, const uint32_t* s, int n) {
    if (n <= 0) return;
    uint32_t* d = frame + size_t(row) * kScreenWidth + size_t(x);
    switch (r.mode) {
        case 0:
            if (r.alpha) r.ops->plain_alpha(d, s, n);
            else std::memcpy(d, s, size_t(n) * 4);
            return;
        case 1: {
            uint32_t word = r.outgoing ? dither_word_outgoing(r.level) : dither_word_incoming(r.level);
            // The pattern is tied to screen position, not to the start of the run, so a row cut
            // into several runs shows no seams.
            const uint8_t* threshold = kDitherThreshold[row & 3];
            for (int i = 0; i < n; ++i) {
                if (!(word >> threshold[(x + i) & 3] & 1)) continue;
                d[i] = r.alpha ? plain_pixel(d[i], s[i]) : s[i];
            }
            return;
        }
        case 2: {
            // The two sides are complements: at level 64 the incoming picture gets weight 64 and
            // the outgoing one 191.
            uint32_t k = r.outgoing ? 255 - r.level : r.level;
            (r.alpha ? r.ops->fade_alpha : r.ops->fade_opaque)(d, s, n, k);
            return;
        }
        case 3: {
            uint32_t v = r.outgoing ? r.level : 255 - r.level;
            (r.alpha ? r.ops->white_alpha : r.ops->white_opaque)(d, s, n, v);
            return;
        }
        default: {
            static const uint8_t kZeros[kScreenWidth] = {};
            // The zero row is a full screen wide and offset by x, so any run inside the screen
            // stays within it.
            const uint8_t* m = r.mask_plane ? r.mask_plane + size_t(row) * kScreenWidth + size_t(x) : kZeros + x;
            auto routine = r.outgoing ? (r.alpha ? r.ops->mask_out_alpha : r.ops->mask_out_opaque)
                                      : (r.alpha ? r.ops->mask_in_alpha : r.ops->mask_in_opaque);
            routine(d, s, m, n, r.mask);
            return;
        }
    }
}

bool run_rule_ended(const RunRule& r, const FrameLevel& level) {
    switch (r.mode) {
        // A cut has no end level; draw_slot_3d retires its outgoing picture itself.
        case 0: return false;
        case 1: return level.level >= 15;
        case 2:
        case 3: return level.level >= 255;
        default: return level.c > level.range;
    }
}

}  // namespace q
