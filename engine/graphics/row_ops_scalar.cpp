// The scalar row routines: the reference for the vectorised tables.
#include "engine/graphics/blend.h"
#include "engine/graphics/row_ops.h"

namespace q {
namespace {

void plain_alpha(uint32_t* d, const uint32_t* s, int n) {
    for (int i = 0; i < n; ++i) d[i] = plain_pixel(d[i], s[i]);
}

void fade_opaque(uint32_t* d, const uint32_t* s, int n, uint32_t k) {
    for (int i = 0; i < n; ++i) d[i] = blend(d[i], s[i], k);
}

// Gives the same result as fade_opaque with a and ka followed by fade_opaque with b and kb, in one
// walk over the row. The order counts, because the second blend takes the first one's result as
// its destination.
void fade_pair_opaque(uint32_t* d, const uint32_t* a, const uint32_t* b, int n, uint32_t ka, uint32_t kb) {
    for (int i = 0; i < n; ++i) d[i] = blend(blend(d[i], a[i], ka), b[i], kb);
}

void fade_alpha(uint32_t* d, const uint32_t* s, int n, uint32_t k) {
    for (int i = 0; i < n; ++i) {
        uint32_t a = alpha_of(s[i]);
        if (a == 0) continue;
        // Fully opaque texels take k itself, since scaling by 255/256 would lose a step: k = 128
        // would become (128 * 255) >> 8 = 127. At a = 128 the weight is 64.
        d[i] = blend(d[i], s[i], a == 255 ? k : (k * a) >> 8);
    }
}

void white_opaque(uint32_t* d, const uint32_t* s, int n, uint32_t v) {
    for (int i = 0; i < n; ++i) d[i] = brighten(s[i], v);
}

void white_alpha(uint32_t* d, const uint32_t* s, int n, uint32_t v) {
    for (int i = 0; i < n; ++i) {
        uint32_t a = alpha_of(s[i]);
        if (a == 0) continue;
        // The alpha was read from the source before this, so the weight below does not depend on
        // what brighten does to the top byte.
        uint32_t w = brighten(s[i], v);
        d[i] = a == 255 ? w : blend(d[i], w, a);
    }
}

void mask_in_opaque(uint32_t* d, const uint32_t* s, const uint8_t* m, int n, const MaskStep& st) {
    for (int i = 0; i < n; ++i) {
        int32_t v = m[i];
        // Above st.a the picture is copied, at or below st.b the destination stays, and between
        // them the weight climbs. With a = 100, b = 60 and s = 6, a mask value of 80 gives 20 * 6
        // = 120.
        if (v > st.a) d[i] = s[i];
        else if (v > st.b) d[i] = blend(d[i], s[i], uint32_t(v - st.b) * st.s);
    }
}

void mask_in_alpha(uint32_t* d, const uint32_t* s, const uint8_t* m, int n, const MaskStep& st) {
    for (int i = 0; i < n; ++i) {
        uint32_t a = alpha_of(s[i]);
        if (a == 0) continue;
        int32_t v = m[i];
        if (v > st.a) d[i] = plain_pixel(d[i], s[i]);
        else if (v > st.b) d[i] = blend(d[i], s[i], (uint32_t(v - st.b) * st.s * a) >> 8);
    }
}

// The lower threshold itself counts as full only when full_at_b is set; otherwise v == b goes on
// to the callers' ramp test.
bool out_full(int32_t v, const MaskStep& st) { return v < st.b || (v == st.b && st.full_at_b); }

void mask_out_opaque(uint32_t* d, const uint32_t* s, const uint8_t* m, int n, const MaskStep& st) {
    for (int i = 0; i < n; ++i) {
        int32_t v = m[i];
        // The reverse of mask_in_opaque: low mask values show the picture first, and values from
        // st.a up leave the destination alone.
        if (out_full(v, st)) d[i] = s[i];
        else if (v < st.a) d[i] = blend(d[i], s[i], uint32_t(st.a - v) * st.s);
    }
}

void mask_out_alpha(uint32_t* d, const uint32_t* s, const uint8_t* m, int n, const MaskStep& st) {
    for (int i = 0; i < n; ++i) {
        uint32_t a = alpha_of(s[i]);
        if (a == 0) continue;
        int32_t v = m[i];
        if (out_full(v, st)) d[i] = plain_pixel(d[i], s[i]);
        else if (v < st.a) d[i] = blend(d[i], s[i], (uint32_t(st.a - v) * st.s * a) >> 8);
    }
}

}  // namespace

// Walks the texture in 16.16 fixed point: a du of 0x8000 moves half a texel, so each column is
// read twice. The caller must keep every sample inside the texture, as nothing is clamped here.
void sample_line_scalar(uint32_t* out, const uint32_t* tex, uint32_t w, int32_t u, int32_t v, int32_t du, int32_t dv,
                        int n) {
    // Unsigned sums wrap where signed ones would overflow; inside the picture
    // neither does.
    uint32_t uu = uint32_t(u), vv = uint32_t(v);
    for (int i = 0; i < n; ++i, uu += uint32_t(du), vv += uint32_t(dv))
        out[i] = tex[uint32_t(int32_t(vv) >> 16) * w + uint32_t(int32_t(uu) >> 16)];
}

RowOps scalar_row_ops() {
    RowOps ops;
    ops.name = "scalar";
    ops.plain_alpha = plain_alpha;
    ops.fade_opaque = fade_opaque;
    ops.fade_alpha = fade_alpha;
    ops.white_opaque = white_opaque;
    ops.white_alpha = white_alpha;
    ops.mask_in_opaque = mask_in_opaque;
    ops.mask_in_alpha = mask_in_alpha;
    ops.mask_out_opaque = mask_out_opaque;
    ops.mask_out_alpha = mask_out_alpha;
    ops.sample_line = sample_line_scalar;
    ops.fade_pair_opaque = fade_pair_opaque;
    return ops;
}

}  // namespace q
