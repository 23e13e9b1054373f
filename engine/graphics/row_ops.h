// Row routines of the draw families: one row of n source pixels onto n frame
// pixels. A table of them is chosen once per engine for the processor it runs on
// (scalar, SSE4.1 or AVX2); every table gives the same bits as the scalar one.
#pragma once
#include <cstdint>

namespace q {

// The mask level of one frame, as the mask row routines need it: B = 256 - c,
// A = f + 256 - c, s = 256 / f. `full_at_b` is set in the early phase (c <= f),
// where the outgoing picture is still drawn in full at m == B.
struct MaskStep {
    int32_t b = 0;
    int32_t a = 0;
    uint32_t s = 0;
    uint32_t full_at_b = 0;
};

struct RowOps {
    const char* name = "";
    // Plain draw by each pixel's opacity: 0 skips, 255 copies, others blend.
    void (*plain_alpha)(uint32_t* d, const uint32_t* s, int n) = nullptr;
    // Cross-fade of an opaque picture: every pixel blend(d, s, k), k in 0..256.
    void (*fade_opaque)(uint32_t* d, const uint32_t* s, int n, uint32_t k) = nullptr;
    // Cross-fade of a picture with alpha: a = 0 skips, a = 255 blends by k,
    // others by k * a / 256.
    void (*fade_alpha)(uint32_t* d, const uint32_t* s, int n, uint32_t k) = nullptr;
    // White fade: the source brightened by v (A dropped) is written (opaque) or
    // drawn by the source's opacity (alpha).
    void (*white_opaque)(uint32_t* d, const uint32_t* s, int n, uint32_t v) = nullptr;
    void (*white_alpha)(uint32_t* d, const uint32_t* s, int n, uint32_t v) = nullptr;
    // Masked transition rows; m holds the mask values of the same screen pixels.
    void (*mask_in_opaque)(uint32_t* d, const uint32_t* s, const uint8_t* m, int n, const MaskStep& st) = nullptr;
    void (*mask_in_alpha)(uint32_t* d, const uint32_t* s, const uint8_t* m, int n, const MaskStep& st) = nullptr;
    void (*mask_out_opaque)(uint32_t* d, const uint32_t* s, const uint8_t* m, int n, const MaskStep& st) = nullptr;
    void (*mask_out_alpha)(uint32_t* d, const uint32_t* s, const uint8_t* m, int n, const MaskStep& st) = nullptr;
    // Texels along a line of a picture `w` texels wide, in 16.16 steps: out[i]
    // is the texel at column (u + i du) >> 16 of row (v + i dv) >> 16, the sums
    // taken in 32 bits. Every texel the n samples reach lies inside the picture.
    void (*sample_line)(uint32_t* out, const uint32_t* tex, uint32_t w, int32_t u, int32_t v, int32_t du, int32_t dv,
                        int n) = nullptr;
    // Both opaque pictures of a cross-fade in one pass: every pixel
    // blend(blend(d, a, ka), b, kb), the two fade_opaque rows fused.
    void (*fade_pair_opaque)(uint32_t* d, const uint32_t* a, const uint32_t* b, int n, uint32_t ka,
                             uint32_t kb) = nullptr;
};

// The scalar texel walk; the other tables call it for the ends of their lines.
void sample_line_scalar(uint32_t* out, const uint32_t* tex, uint32_t w, int32_t u, int32_t v, int32_t du, int32_t dv,
                        int n);

enum class RowOpsKind : uint8_t { kScalar, kSse41, kAvx2 };

// The scalar reference table.
RowOps scalar_row_ops();
// The table of the given kind; false when this build or this processor lacks it.
bool row_ops_for(RowOpsKind kind, RowOps& out);
// The fastest table this processor supports.
RowOps best_row_ops();

}  // namespace q
