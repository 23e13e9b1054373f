// The row routines with SSE4.1 (four pixels per vector), chosen at run time.
#include "engine/graphics/blend.h"
#include "engine/graphics/row_ops.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace q {
namespace {

// The attribute enables SSE4.1 for single functions, so the rest of the program keeps its baseline
// instruction set. Code carrying it must not run before the processor check in sse41_row_ops has
// passed.
#define QV_TARGET __attribute__((target("sse4.1")))
constexpr int QV_W = 4;
using V = __m128i;

QV_TARGET inline V v_load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
QV_TARGET inline void v_store(uint32_t* p, V v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
// Widens four mask bytes to four 32-bit lanes, so 00 80 FF 01 becomes 0, 128, 255, 1. The copy
// reads exactly four bytes and needs no alignment.
QV_TARGET inline V v_mask8(const uint8_t* m) {
    int32_t w;
    __builtin_memcpy(&w, m, 4);
    return _mm_cvtepu8_epi32(_mm_cvtsi32_si128(w));
}
QV_TARGET inline V v_set1(int32_t x) { return _mm_set1_epi32(x); }
QV_TARGET inline V v_zero() { return _mm_setzero_si128(); }
QV_TARGET inline V v_and(V a, V b) { return _mm_and_si128(a, b); }
QV_TARGET inline V v_or(V a, V b) { return _mm_or_si128(a, b); }
// The first operand is the inverted one: the result is ~a & b.
QV_TARGET inline V v_andnot(V a, V b) { return _mm_andnot_si128(a, b); }
QV_TARGET inline V v_eq(V a, V b) { return _mm_cmpeq_epi32(a, b); }
// The comparison is signed, so a lane with its top bit set counts as negative.
QV_TARGET inline V v_gt(V a, V b) { return _mm_cmpgt_epi32(a, b); }
QV_TARGET inline V v_sub(V a, V b) { return _mm_sub_epi32(a, b); }
QV_TARGET inline V v_mul(V a, V b) { return _mm_mullo_epi32(a, b); }
QV_TARGET inline V v_shr24(V a) { return _mm_srli_epi32(a, 24); }
QV_TARGET inline V v_shr8(V a) { return _mm_srli_epi32(a, 8); }
// Takes a where the mask is set and b elsewhere; the intrinsic wants them the other way round. It
// looks at the top bit of each byte, so masks must be whole lanes of ones or zeros, as v_eq and
// v_gt give.
QV_TARGET inline V v_select(V mask, V a, V b) { return _mm_blendv_epi8(b, a, mask); }
QV_TARGET inline bool v_all(V mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }
QV_TARGET inline bool v_none(V mask) { return _mm_testz_si128(mask, mask) != 0; }
QV_TARGET inline V v_adds_u8(V a, V b) { return _mm_adds_epu8(a, b); }

// 16-bit lane primitives of the weighted blends.
QV_TARGET inline V w_add(V a, V b) { return _mm_add_epi16(a, b); }
QV_TARGET inline V w_sub(V a, V b) { return _mm_sub_epi16(a, b); }
QV_TARGET inline V w_mullo(V a, V b) { return _mm_mullo_epi16(a, b); }
// Keeps the upper half of the unsigned 32-bit product: 0x8000 * 0x0200 gives 0x0100.
QV_TARGET inline V w_mulhi(V a, V b) { return _mm_mulhi_epu16(a, b); }
QV_TARGET inline V w_srli8(V a) { return _mm_srli_epi16(a, 8); }
QV_TARGET inline V w_slli8(V a) { return _mm_slli_epi16(a, 8); }
QV_TARGET inline V w_unpacklo8(V a, V b) { return _mm_unpacklo_epi8(a, b); }
QV_TARGET inline V w_unpackhi8(V a, V b) { return _mm_unpackhi_epi8(a, b); }
QV_TARGET inline V w_packus(V a, V b) { return _mm_packus_epi16(a, b); }
QV_TARGET inline V w_set1_64(int64_t x) { return _mm_set1_epi64x(x); }
// Copies the low word of lanes 0 and 1 over three of the four words of their pixel. Index -1
// writes zero, so the fourth word gets weight 0.
QV_TARGET inline V w_weights_lo(V K) {
    return _mm_shuffle_epi8(K, _mm_setr_epi8(0, 1, 0, 1, 0, 1, -1, -1, 4, 5, 4, 5, 4, 5, -1, -1));
}
QV_TARGET inline V w_weights_hi(V K) {
    return _mm_shuffle_epi8(K, _mm_setr_epi8(8, 9, 8, 9, 8, 9, -1, -1, 12, 13, 12, 13, 12, 13, -1, -1));
}

#include "engine/graphics/row_ops_lanes16.inc"

}  // namespace

// Without a gather or a lane permute the texel walk stays scalar.
#define QV_SAMPLE_LINE sample_line_scalar
#define QV_TABLE_NAME sse41_row_ops_table
#include "engine/graphics/row_ops_simd.inc"

// When the processor lacks SSE4.1, out is left untouched and the caller can try another table.
bool sse41_row_ops(RowOps& out) {
    if (!__builtin_cpu_supports("sse4.1")) return false;
    out = sse41_row_ops_table();
    out.name = "sse4.1";
    return true;
}

}  // namespace q

#else

namespace q {
bool sse41_row_ops(RowOps&) { return false; }
}  // namespace q

#endif
