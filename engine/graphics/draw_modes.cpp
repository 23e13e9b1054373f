/*
 * Draws the current slot row by row in one of five transition modes, chosen by index from a table.
 * Each routine binds the slot and placement into a Target, derives its weight, pattern or mask
 * step from the frame's shared level, and runs a row operation suited to the slot's alpha. An
 * outgoing slot gets the complement of an incoming one. The routines also report the end of the
 * transition, the timed ones after their rows are drawn.
 */
#include "engine/graphics/draw_modes.h"

#include <cstring>

#include "engine/graphics/blend.h"
#include "engine/graphics/level.h"
#include "engine/graphics/transition_end.h"

namespace q {
namespace {

struct Target {
    GraphicsState& g;
    ImageSlot& slot;
    const Placement& p;
    int layer;
    int index;

    const uint32_t* src(int r) const { return slot.pixels + size_t(p.src_row + r) * slot.width + size_t(p.src_col); }
    uint32_t* dst(int r) const { return g.frame.data() + size_t(p.dst_row + r) * kScreenWidth + size_t(p.dst_x); }
    const uint8_t* mask(int r) const {
        const uint8_t* plane = g.layers[size_t(layer)].tr.mask_plane.get();
        // Without a mask plane every row reads the same row of zeros, so mode 4 can still run.
        if (!plane) return g.zero_mask_row.data() + p.dst_x;
        return plane + size_t(p.dst_row + r) * kScreenWidth + size_t(p.dst_x);
    }
};

Target current(GraphicsState& g, const Placement& p) {
    return Target{g, g.slots[size_t(g.current_slot)], p, g.current_layer, g.current_slot};
}

void draw_plainly(const Target& t) {
    const size_t bytes = size_t(t.p.cols) * 4;
    if (t.slot.has_alpha) {
        for (int r = 0; r < t.p.rows; ++r) t.g.ops.plain_alpha(t.dst(r), t.src(r), t.p.cols);
    } else {
        for (int r = 0; r < t.p.rows; ++r) std::memcpy(t.dst(r), t.src(r), bytes);
    }
}

void mode_cut(GraphicsState& g, const Placement& p) {
    Target t = current(g, p);
    // In a cut the outgoing slot is not drawn at all; meeting it ends the transition at once.
    if (t.slot.outgoing) {
        end_transition_from(g, t.layer, t.index);
        return;
    }
    draw_plainly(t);
}

// The columns (bits 0-3 by screen column mod 4) of bottom-up row phase r whose
// threshold bit is set in the pattern word.
uint32_t dither_columns(uint32_t word, int r) {
    // At level 3 the incoming word is 0xF, so thresholds 0 to 3 pass: row phase 0 (2, 8, 1, 11)
    // gives columns 0 and 2, the value 5. The outgoing word is then 0xFFF0, so the two slots never
    // claim the same position.
    uint32_t cols = 0;
    for (int c = 0; c < 4; ++c)
        if (word >> kDitherThreshold[r][c] & 1) cols |= 1u << c;
    return cols;
}

void dither_row(const Target& t, int r, uint32_t cols) {
    uint32_t* d = t.dst(r);
    const uint32_t* s = t.src(r);
    const int n = t.p.cols;
    if (cols == 0xF) {
        if (t.slot.has_alpha) t.g.ops.plain_alpha(d, s, n);
        else std::memcpy(d, s, size_t(n) * 4);
        return;
    }
    for (int c = 0; c < 4; ++c) {
        if (!(cols >> c & 1)) continue;
        // Turns a screen column phase into an offset in the row. For dst_x 6 and c 1 this is (1 -
        // 2 + 4) % 4 = 3, and screen column 9 is indeed 1 mod 4.
        int first = (c - t.p.dst_x % 4 + 4) % 4;
        if (t.slot.has_alpha) {
            for (int i = first; i < n; i += 4) d[i] = plain_pixel(d[i], s[i]);
        } else {
            for (int i = first; i < n; i += 4) d[i] = s[i];
        }
    }
}

void mode_dither(GraphicsState& g, const Placement& p) {
    Target t = current(g, p);
    uint32_t level = g.level.level;
    uint32_t word = t.slot.outgoing ? dither_word_outgoing(level) : dither_word_incoming(level);
    uint32_t cols_by_phase[4];
    for (int r = 0; r < 4; ++r) cols_by_phase[r] = dither_columns(word, r);
    for (int r = 0; r < p.rows; ++r) {
        // The phase comes from the destination row, which fixes the pattern to the screen even if
        // the picture moves.
        uint32_t cols = cols_by_phase[(p.dst_row + r) & 3];
        if (cols) dither_row(t, r, cols);
    }
    // At level 15 the incoming word is 0xFFFF and the outgoing word 0, so the new picture is
    // complete.
    if (level >= 15) end_transition_from(g, t.layer, t.index);
}

void mode_cross_fade(GraphicsState& g, const Placement& p) {
    Target t = current(g, p);
    uint32_t level = g.level.level;
    uint32_t k = t.slot.outgoing ? 255 - level : level;
    auto row = t.slot.has_alpha ? g.ops.fade_alpha : g.ops.fade_opaque;
    for (int r = 0; r < p.rows; ++r) row(t.dst(r), t.src(r), p.cols, k);
    if (level >= 255) end_transition_from(g, t.layer, t.index);
}

void mode_white_fade(GraphicsState& g, const Placement& p) {
    Target t = current(g, p);
    uint32_t level = g.level.level;
    // At level 55 the outgoing picture is raised by 55 and the incoming one by 200, so one goes to
    // white while the other comes back from it.
    uint32_t v = t.slot.outgoing ? level : 255 - level;
    auto row = t.slot.has_alpha ? g.ops.white_alpha : g.ops.white_opaque;
    for (int r = 0; r < p.rows; ++r) row(t.dst(r), t.src(r), p.cols, v);
    if (level >= 255) end_transition_from(g, t.layer, t.index);
}

void mode_mask(GraphicsState& g, const Placement& p) {
    Target t = current(g, p);
    MaskStep st = mask_step(g.level);
    auto row = t.slot.outgoing ? (t.slot.has_alpha ? g.ops.mask_out_alpha : g.ops.mask_out_opaque)
                               : (t.slot.has_alpha ? g.ops.mask_in_alpha : g.ops.mask_in_opaque);
    for (int r = 0; r < p.rows; ++r) row(t.dst(r), t.src(r), t.mask(r), p.cols, st);
    // The masked mode ends by its own counter passing the range, not by the level of 255 that ends
    // the fades.
    if (g.level.c > g.level.range) end_transition_from(g, t.layer, t.index);
}

constexpr std::array<ModeRoutine, 5> kModes = {mode_cut, mode_dither, mode_cross_fade, mode_white_fade, mode_mask};

}  // namespace

const std::array<ModeRoutine, 5>& mode_routines() { return kModes; }

}  // namespace q
