// The row routines with AVX2 (eight pixels per vector), chosen at run time.
#include "engine/graphics/blend.h"
#include "engine/graphics/row_ops.h"

#include <algorithm>
#include <cstdlib>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace q {
namespace {

// Enables AVX2 per function, so code without the attribute still runs on processors lacking it.
// Functions marked this way may run only after the check in avx2_row_ops has passed.
#define QV_TARGET __attribute__((target("avx2")))
constexpr int QV_W = 8;
using V = __m256i;

QV_TARGET inline V v_load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
QV_TARGET inline void v_store(uint32_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
QV_TARGET inline V v_mask8(const uint8_t* m) {
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(m)));
}
QV_TARGET inline V v_set1(int32_t x) { return _mm256_set1_epi32(x); }
QV_TARGET inline V v_zero() { return _mm256_setzero_si256(); }
QV_TARGET inline V v_and(V a, V b) { return _mm256_and_si256(a, b); }
QV_TARGET inline V v_or(V a, V b) { return _mm256_or_si256(a, b); }
// The first operand is the inverted one: ~a & b.
QV_TARGET inline V v_andnot(V a, V b) { return _mm256_andnot_si256(a, b); }
QV_TARGET inline V v_eq(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
QV_TARGET inline V v_gt(V a, V b) { return _mm256_cmpgt_epi32(a, b); }
QV_TARGET inline V v_sub(V a, V b) { return _mm256_sub_epi32(a, b); }
QV_TARGET inline V v_mul(V a, V b) { return _mm256_mullo_epi32(a, b); }
QV_TARGET inline V v_shr24(V a) { return _mm256_srli_epi32(a, 24); }
QV_TARGET inline V v_shr8(V a) { return _mm256_srli_epi32(a, 8); }
// Takes a where the mask is set, hence the swapped operands. The blend looks at the top bit of
// each byte, so a lane's mask must be all ones or all zeros.
QV_TARGET inline V v_select(V mask, V a, V b) { return _mm256_blendv_epi8(b, a, mask); }
QV_TARGET inline bool v_all(V mask) { return _mm256_movemask_epi8(mask) == -1; }
QV_TARGET inline bool v_none(V mask) { return _mm256_testz_si256(mask, mask) != 0; }
QV_TARGET inline V v_adds_u8(V a, V b) { return _mm256_adds_epu8(a, b); }
#define QV_PARTIAL 1
// Sets the lanes below k: k = 3 gives lanes 0, 1 and 2, and k >= 8 gives all eight.
QV_TARGET inline V v_lanes(int k) { return _mm256_cmpgt_epi32(_mm256_set1_epi32(k), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)); }
// Lanes left out read as zero and their memory is not touched, so a row's tail can be loaded
// without running past its end.
QV_TARGET inline V v_load_part(const uint32_t* p, V lanes) {
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), lanes);
}
QV_TARGET inline void v_store_part(uint32_t* p, V lanes, V v) { _mm256_maskstore_epi32(reinterpret_cast<int*>(p), lanes, v); }

// 16-bit lane primitives of the weighted blends.
QV_TARGET inline V w_add(V a, V b) { return _mm256_add_epi16(a, b); }
QV_TARGET inline V w_sub(V a, V b) { return _mm256_sub_epi16(a, b); }
QV_TARGET inline V w_mullo(V a, V b) { return _mm256_mullo_epi16(a, b); }
QV_TARGET inline V w_mulhi(V a, V b) { return _mm256_mulhi_epu16(a, b); }
QV_TARGET inline V w_srli8(V a) { return _mm256_srli_epi16(a, 8); }
QV_TARGET inline V w_slli8(V a) { return _mm256_slli_epi16(a, 8); }
// Unpacking works within each 128-bit half: this yields pixels 0, 1, 4, 5 and w_unpackhi8 yields
// 2, 3, 6, 7. w_packus also works by halves, so packing the two results restores the pixel order.
QV_TARGET inline V w_unpacklo8(V a, V b) { return _mm256_unpacklo_epi8(a, b); }
QV_TARGET inline V w_unpackhi8(V a, V b) { return _mm256_unpackhi_epi8(a, b); }
QV_TARGET inline V w_packus(V a, V b) { return _mm256_packus_epi16(a, b); }
QV_TARGET inline V w_set1_64(int64_t x) { return _mm256_set1_epi64x(x); }
// Copies the low 16 bits of each pixel's weight to its three low channels and puts zero in the top
// one (index -1). The pixels picked are 0, 1, 4, 5, to match w_unpacklo8; w_weights_hi matches
// w_unpackhi8.
QV_TARGET inline V w_weights_lo(V K) {
    return _mm256_shuffle_epi8(K, _mm256_setr_epi8(0, 1, 0, 1, 0, 1, -1, -1, 4, 5, 4, 5, 4, 5, -1, -1,
                                     0, 1, 0, 1, 0, 1, -1, -1, 4, 5, 4, 5, 4, 5, -1, -1));
}
QV_TARGET inline V w_weights_hi(V K) {
    return _mm256_shuffle_epi8(K, _mm256_setr_epi8(8, 9, 8, 9, 8, 9, -1, -1, 12, 13, 12, 13, 12, 13, -1, -1,
                                     8, 9, 8, 9, 8, 9, -1, -1, 12, 13, 12, 13, 12, 13, -1, -1));
}

#include "engine/graphics/row_ops_lanes16.inc"

// Eight samples at columns U >> 16 of a row, the first at ua >> 16, no more
// than seven columns apart: one load and a lane permute. False when the eight
// columns from the first would pass the row's end.
QV_TARGET inline bool eight_near(uint32_t* out, const uint32_t* row, uint32_t w, uint32_t ua, V U) {
    const int32_t base = int32_t(ua) >> 16;
    // The load reads eight whole texels even if fewer are needed: in a row of 640, base 632 is
    // accepted and 633 refused.
    if (uint32_t(base) + 8u > w) return false;
    // The permute uses only the low three bits of an index, so these offsets must lie in 0..7.
    // Steps of at most 0x10000 guarantee that.
    const V rel = _mm256_sub_epi32(_mm256_srai_epi32(U, 16), _mm256_set1_epi32(base));
    const V t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base));
    v_store(out, _mm256_permutevar8x32_epi32(t, rel));
    return true;
}

// The texels of one picture row at columns (u + j du) >> 16, j < m. Steps of at
// most one texel take eight neighbours with one load and place them by a lane
// permute, steps of at most two use two loads; other steps gather.
QV_TARGET inline void sample_row(uint32_t* out, const uint32_t* row, uint32_t w, uint32_t u, int32_t du, int m) {
    const V lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const V first = _mm256_add_epi32(_mm256_set1_epi32(int32_t(u)), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(du)));
    // Multiplied as unsigned so that overflow wraps, as the vector additions do.
    const V step = _mm256_set1_epi32(int32_t(uint32_t(du) * 8u));
    V U = first;
    int j = 0;
    if (du >= 0 && du <= 0x10000) {
        for (; j + 8 <= m; j += 8, u += uint32_t(du) * 8u, U = _mm256_add_epi32(U, step))
            if (!eight_near(out + j, row, w, u, U)) break;
        // The last few samples as eight that overlap the ones before: the same
        // values are written again.
        if (j < m && m >= 8) {
            // With m = 13 the loop stops at j = 8, so back is 3 and samples 5 to 12 are redone. If
            // the loop broke early instead, back is zero or negative and this window starts no
            // earlier than the refused one. It is then refused too, and the scalar loop fills
            // everything from j on.
            const int back = 8 - (m - j);
            const uint32_t shift = uint32_t(du) * uint32_t(back);
            if (eight_near(out + m - 8, row, w, u - shift, _mm256_sub_epi32(U, _mm256_set1_epi32(int32_t(shift)))))
                return;
        }
    } else if (du > 0x10000 && du <= 0x20000) {
        const V seven = _mm256_set1_epi32(7);
        for (; j + 8 <= m; j += 8, u += uint32_t(du) * 8u, U = _mm256_add_epi32(U, step)) {
            const int32_t base = int32_t(u) >> 16;
            // Both loads together read 16 texels; nearer the row's end the scalar loop takes over.
            if (uint32_t(base) + 16u > w) break;
            const V rel = _mm256_sub_epi32(_mm256_srai_epi32(U, 16), _mm256_set1_epi32(base));
            const V lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base));
            const V hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base + 8));
            // Offsets reach 14 at most. Both permutes see only the low three bits, so offset 10
            // picks lane 2 in each, and the blend keeps the one from hi because 10 > 7.
            const V a = _mm256_permutevar8x32_epi32(lo, rel), b = _mm256_permutevar8x32_epi32(hi, rel);
            v_store(out + j, _mm256_blendv_epi8(a, b, _mm256_cmpgt_epi32(rel, seven)));
        }
    } else {
        // Backward steps and steps above two texels land here. A gather reads just the sampled
        // texels, so no check against the row's end is needed.
        for (; j + 8 <= m; j += 8, u += uint32_t(du) * 8u, U = _mm256_add_epi32(U, step))
            v_store(out + j, _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), _mm256_srai_epi32(U, 16), 4));
    }
    // Finishes the tail, or all that remains after a break; u has advanced together with j, so it
    // is already at sample j.
    for (; j < m; ++j, u += uint32_t(du)) out[j] = row[uint32_t(int32_t(u) >> 16)];
}

// Pixels from the current one on whose samples stay on picture row v >> 16.
QV_TARGET int samples_on_row(int32_t v, int32_t dv, int left) {
    const int64_t r = int64_t(v >> 16) << 16;
    int64_t k = left;
    // Rounds up the distance to the next row over dv: v = 0x1F000 with dv = 0x800 gives 2, as the
    // third sample is at 0x20000. Going down, the row's first position still counts, hence the + 1
    // below: v = 0x11000 with dv = -0x800 gives 3.
    if (dv > 0) k = (r + 0x10000 - v + dv - 1) / dv;
    else if (dv < 0) k = (v - r) / -int64_t(dv) + 1;
    return int(std::min<int64_t>(k, left));
}

QV_TARGET void avx2_sample_line(uint32_t* out, const uint32_t* tex, uint32_t w, int32_t u, int32_t v, int32_t du,
                                int32_t dv, int n) {
    if (dv == 0) {
        sample_row(out, tex + size_t(uint32_t(v >> 16)) * w, w, uint32_t(u), du, n);
        return;
    }
    // A line close to a picture row stays on each row for 16 samples or more.
    if (std::abs(int64_t(dv)) * 16 <= 0x10000) {
        uint32_t uu = uint32_t(u), vv = uint32_t(v);
        for (int i = 0; i < n;) {
            // The first and last runs may be shorter than 16, but m is at least 1, so the loop
            // advances.
            const int m = samples_on_row(int32_t(vv), dv, n - i);
            sample_row(out + i, tex + size_t(uint32_t(int32_t(vv) >> 16)) * w, w, uu, du, m);
            uu += uint32_t(du) * uint32_t(m);
            vv += uint32_t(dv) * uint32_t(m);
            i += m;
        }
        return;
    }
    const V lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    V U = _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(du)));
    V Vv = _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(dv)));
    const V su = _mm256_set1_epi32(int32_t(uint32_t(du) * 8u)), sv = _mm256_set1_epi32(int32_t(uint32_t(dv) * 8u));
    const V W = _mm256_set1_epi32(int32_t(w));
    int i = 0;
    for (; i + 8 <= n; i += 8, U = _mm256_add_epi32(U, su), Vv = _mm256_add_epi32(Vv, sv)) {
        // Row times width plus column, as a signed 32-bit texel index; the gather scales it by
        // four bytes.
        const V index = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(Vv, 16), W), _mm256_srai_epi32(U, 16));
        v_store(out + i, _mm256_i32gather_epi32(reinterpret_cast<const int*>(tex), index, 4));
    }
    // The start is recomputed from i with wrapping arithmetic, which gives the same position as
    // the vector sums. For n < 8 this call does the whole line.
    sample_line_scalar(out + i, tex, w, int32_t(uint32_t(u) + uint32_t(du) * uint32_t(i)),
                       int32_t(uint32_t(v) + uint32_t(dv) * uint32_t(i)), du, dv, n - i);
}

}  // namespace

// Both names must be defined before the include below, which uses them to build the table that
// avx2_row_ops returns.
#define QV_SAMPLE_LINE avx2_sample_line
#define QV_TABLE_NAME avx2_row_ops_table
#include "engine/graphics/row_ops_simd.inc"

bool avx2_row_ops(RowOps& out) {
    // Has to come before any AVX2 code runs; on failure out is left untouched.
    if (!__builtin_cpu_supports("avx2")) return false;
    out = avx2_row_ops_table();
    // Set after the assignment, which overwrites the whole struct.
    out.name = "avx2";
    return true;
}

}  // namespace q

#else

namespace q {
// Other processor families have no such table, so the caller has to choose another.
bool avx2_row_ops(RowOps&) { return false; }
}  // namespace q

#endif
