// The blend primitive, the plain draw and the row routine tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/graphics/blend.h"
#include "engine/graphics/level.h"
#include "engine/graphics/row_ops.h"

namespace q {
namespace {

// k counts bytes from the lowest: 0 is blue, 1 green, 2 red and 3 the opacity byte.
uint32_t channel(uint32_t p, int k) { return (p >> (8 * k)) & 0xFF; }

// Each product is divided by 256 and rounded down on its own. White over black at 128 gives 255 *
// 128 / 256 = 127 (7F), while black over white gives 255 - 127 = 128 (80). At 255 the result is
// 254 (FE), which is why full weight is 256. The top byte is the destination's in every row.
TEST(Blend, WorkedValues) {
    struct Case {
        const char* name;
        uint32_t d, s, k, want;
    } cases[] = {
        {"k = 0 leaves the destination", 0x12345678u, 0xFFEEDDCCu, 0, 0x12345678u},
        {"k = 256 takes the source colour, keeps d's A", 0x12345678u, 0xFFEEDDCCu, 256, 0x12EEDDCCu},
        {"white over black at 128", 0x00000000u, 0xFFFFFFFFu, 128, 0x007F7F7Fu},
        {"black over white at 128", 0x00FFFFFFu, 0xFF000000u, 128, 0x00808080u},
        {"k = 255 is one short on bright channels", 0x00000000u, 0xFFFFFFFFu, 255, 0x00FEFEFEu},
    };
    for (const Case& c : cases) EXPECT_EQ(blend(c.d, c.s, c.k), c.want) << c.name;
}

TEST(Blend, PackedFormMatchesTheChannelFormulaForEveryWeight) {
    std::mt19937 rng(1);
    // 256 is included because it is the full weight, one more than fits in a byte.
    for (uint32_t k = 0; k <= 256; ++k)
        for (int i = 0; i < 2000; ++i) {
            uint32_t d = rng(), s = rng();
            uint32_t want = d & 0xFF000000u;
            for (int c = 0; c < 3; ++c)
                want |= (channel(d, c) + channel(s, c) * k / 256 - channel(d, c) * k / 256) << (8 * c);
            // The unsigned subtraction can't go below zero, since d * k / 256 is at most d, and
            // the sum stays within 255, so no channel spills into its neighbour.
            ASSERT_EQ(blend(d, s, k), want) << std::hex << d << " " << s << " k " << std::dec << k;
        }
}

TEST(PlainDraw, RedAtOpacities) {
    struct Case {
        uint32_t s, want;
    } cases[] = {
        {0x80FF0000u, 0x007F0000u},  // opacity 128: red 127, A of the black destination
        {0xFFFF0000u, 0xFFFF0000u},  // opacity 255: copied with all four bytes
        {0x00FF0000u, 0x00000000u},  // opacity 0: nothing
    };
    // At opacity 255 the pixel is copied whole, because blending it at 255 would leave red at 254.
    // At 128 red becomes 255 * 128 / 256 = 127.
    for (const Case& c : cases) EXPECT_EQ(plain_pixel(0, c.s), c.want) << std::hex << c.s;
}

TEST(WhiteFade, BrightenSaturatesAndDropsAlpha) {
    EXPECT_EQ(brighten(0xFF000000u, 128), 0x00808080u);
    // 20 is 14 in hex: F0 + 14 passes FF and stops there, 10 + 14 gives 24, and 0A + 14 gives 1E.
    // The top byte comes out as 0 whatever it was.
    EXPECT_EQ(brighten(0xFFF0100Au, 20), 0x00FF241Eu);
    EXPECT_EQ(brighten(0x80123456u, 0), 0x00123456u);
}

// Pixels whose opacities cover 0, 255 and partial values, in runs as well as
// mixed, so both the fast whole-vector paths and the mixed path are taken.
std::vector<uint32_t> random_pixels(std::mt19937& rng, size_t n) {
    std::vector<uint32_t> v(n);
    for (size_t i = 0; i < n; ++i) {
        uint32_t p = rng();
        // Every 16 pixels share one pattern, so a run is long enough to fill whole vectors of 4 or
        // 8. In a row of 67, pixels 0 to 15 are transparent, 16 to 31 opaque, 32 to 47 random, 48
        // to 63 mixed one by one, and the last three transparent again.
        switch ((i / 16) % 4) {
        case 0: p &= 0x00FFFFFFu; break;  // transparent run
        case 1: p |= 0xFF000000u; break;  // opaque run
        case 2: break;                    // anything
        default:
            // About a third of these become transparent, a third opaque, and the rest keep their
            // random opacity.
            if (rng() % 3 == 0) p &= 0x00FFFFFFu;
            else if (rng() % 2) p |= 0xFF000000u;
        }
        v[i] = p;
    }
    return v;
}

std::vector<uint8_t> random_mask(std::mt19937& rng, size_t n, int32_t centre) {
    std::vector<uint8_t> m(n);
    for (size_t i = 0; i < n; ++i) {
        // Works in groups of 8. Every third group spans the whole range, and the others stay
        // within 20 of the centre. Near an end the clamp piles values up: a centre of 250 gives
        // 230 to 270, and whatever is above 255 becomes 255.
        int32_t v = (i / 8) % 3 == 0 ? int32_t(rng() % 256) : centre + int32_t(rng() % 41) - 20;
        m[i] = uint8_t(std::clamp(v, 0, 255));
    }
    return m;
}

class RowOpsTable : public ::testing::TestWithParam<RowOpsKind> {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so a processor without these
        // instructions doesn't fail and the unfilled table is never called.
        if (!row_ops_for(GetParam(), ops)) GTEST_SKIP() << "not supported on this processor";
        ref = scalar_row_ops();
    }
    // The routines under test, and the scalar ones whose results count as correct.
    RowOps ops, ref;
};

// n = 67 leaves a tail after whole vectors of 4 and of 8.
constexpr int kRow = 67;

TEST_P(RowOpsTable, WeightedRoutinesMatchTheScalarRulesForEveryWeight) {
    std::mt19937 rng(2);
    for (uint32_t k = 0; k <= 256; ++k) {
        auto s = random_pixels(rng, kRow);
        auto d0 = random_pixels(rng, kRow);
        // Both sides start from the same destination, so a difference can only come from the
        // routines.
        auto a = d0, b = d0;
        ops.fade_opaque(a.data(), s.data(), kRow, k);
        ref.fade_opaque(b.data(), s.data(), kRow, k);
        ASSERT_EQ(a, b) << "fade_opaque k " << k;
        // The pair below uses 255 - k as its first weight, which would wrap round to a huge
        // unsigned number at k = 256.
        if (k > 255) continue;
        // The fused pair of a cross-fade: the outgoing picture at 255 - k, then the incoming at k.
        auto s2 = random_pixels(rng, kRow);
        a = b = d0;
        ops.fade_pair_opaque(a.data(), s.data(), s2.data(), kRow, 255 - k, k);
        // The fused routine must equal two scalar fades in this order, the second one working on
        // the already rounded result of the first.
        ref.fade_opaque(b.data(), s.data(), kRow, 255 - k);
        ref.fade_opaque(b.data(), s2.data(), kRow, k);
        ASSERT_EQ(a, b) << "fade_pair_opaque k " << k;
        // Over a cleared frame, and over one cleared in its first half only.
        for (int cleared : {kRow, kRow / 2}) {
            a = d0;
            std::fill(a.begin(), a.begin() + cleared, 0u);
            b = a;
            ops.fade_pair_opaque(a.data(), s.data(), s2.data(), kRow, 255 - k, k);
            ref.fade_opaque(b.data(), s.data(), kRow, 255 - k);
            ref.fade_opaque(b.data(), s2.data(), kRow, k);
            ASSERT_EQ(a, b) << "fade_pair_opaque on black, k " << k << ", " << cleared << " cleared";
        }
        a = b = d0;
        ops.fade_alpha(a.data(), s.data(), kRow, k);
        ref.fade_alpha(b.data(), s.data(), kRow, k);
        ASSERT_EQ(a, b) << "fade_alpha k " << k;
        a = b = d0;
        ops.white_opaque(a.data(), s.data(), kRow, k);
        ref.white_opaque(b.data(), s.data(), kRow, k);
        ASSERT_EQ(a, b) << "white_opaque v " << k;
        a = b = d0;
        ops.white_alpha(a.data(), s.data(), kRow, k);
        ref.white_alpha(b.data(), s.data(), kRow, k);
        ASSERT_EQ(a, b) << "white_alpha v " << k;
    }
    // This routine takes no weight, so repeated random rows replace the loop over k.
    for (int i = 0; i < 200; ++i) {
        auto s = random_pixels(rng, kRow);
        auto a = random_pixels(rng, kRow), b = a;
        ops.plain_alpha(a.data(), s.data(), kRow);
        ref.plain_alpha(b.data(), s.data(), kRow);
        ASSERT_EQ(a, b) << "plain_alpha";
    }
}

TEST_P(RowOpsTable, MaskRoutinesMatchTheScalarRulesAcrossTheTransition) {
    std::mt19937 rng(3);
    for (uint32_t f : {1u, 3u, 16u, 100u, 255u}) {
        uint32_t range = f + 256;
        // Runs two steps past the end to cover a finished transition. Small softness values try
        // every step; for larger ones c moves by 7 to save time, so f = 100 goes from 0 to 358.
        for (uint32_t c = 0; c <= range + 2; c += (f > 16 ? 7 : 1)) {
            // The step the mask transition's level routine gives at c.
            LayerTransition tr;
            tr.active_mode = 4;
            tr.softness = uint8_t(f);
            tr.duration = range;
            FrameLevel level;
            run_level_routine(level, tr, c);
            // The duration equals the range, so the elapsed time should come through as the level
            // unchanged. If it did not, the loop would no longer cover the steps it means to.
            ASSERT_EQ(level.c, c);
            const MaskStep st = mask_step(level);
            auto s = random_pixels(rng, kRow);
            // Centred on st.b so that many mask values fall close to the threshold of this step,
            // where a rounding difference would show.
            auto m = random_mask(rng, kRow, st.b);
            auto d0 = random_pixels(rng, kRow);
            using Fn = void (*)(uint32_t*, const uint32_t*, const uint8_t*, int, const MaskStep&);
            const std::pair<Fn, Fn> pairs[] = {{ops.mask_in_opaque, ref.mask_in_opaque},
                                               {ops.mask_in_alpha, ref.mask_in_alpha},
                                               {ops.mask_out_opaque, ref.mask_out_opaque},
                                               {ops.mask_out_alpha, ref.mask_out_alpha}};
            // Names the failing pair by its place in the list: 0 and 1 are the in routines, 2 and
            // 3 the out routines, opaque before alpha.
            int which = 0;
            for (auto [fast, slow] : pairs) {
                auto a = d0, b = d0;
                fast(a.data(), s.data(), m.data(), kRow, st);
                slow(b.data(), s.data(), m.data(), kRow, st);
                ASSERT_EQ(a, b) << "routine " << which << " f " << f << " c " << c;
                ++which;
            }
        }
    }
}

// Lines across a 97 x 61 picture: steps under one texel (a zoomed card), up to
// two and beyond (shrunk), backwards (turned), and with rows changing slowly
// (a slight turn) or at every sample (a steep one); each line runs until its
// next sample would leave the picture, so the right and top edges are reached.
TEST_P(RowOpsTable, TexelWalkMatchesTheScalarWalkAlongEveryKindOfLine) {
    constexpr int32_t kW = 97, kH = 61;
    std::mt19937 rng(4);
    const auto tex = random_pixels(rng, size_t(kW) * kH);
    // Positions and steps are 16.16 fixed point: 0x10000 is one texel, 0x8000 half of one, and 5
    // << 16 is row 5.
    struct Line {
        int32_t u, v, du, dv;
    };
    const Line lines[] = {
        {0, 0, 0x10000, 0},          {0x8000, 5 << 16, 0xFD12, 0},  {3 << 16, 7 << 16, 0x7FFF, 0},
        {0, 60 << 16, 0x10000, -1},  {1234, 0, 0x18000, 0},         {0, 30 << 16, 0x20000, 0},
        {0, 2 << 16, 0x25000, 0},    {96 << 16, 9 << 16, -0x10000, 0}, {50 << 16, 3 << 16, 0, 0},
        {0, 1 << 16, 0xF000, 0x0B3}, {10 << 16, 59 << 16, 0xE000, -0x0F00}, {0, 0, 0x10000, 0x1000},
        {0, 0, 0xB505, 0xB505},      {96 << 16, 0, -0x8000, 0x9000}, {40 << 16, 60 << 16, 0x3000, -0x20000},
    };
    // Computed in 64 bits so that start plus step times count can't overflow. The sign is tested
    // before the shift, since a small negative position would otherwise be easy to mistake for an
    // edge texel.
    auto inside = [&](int64_t u, int64_t v) { return u >= 0 && (u >> 16) < kW && v >= 0 && (v >> 16) < kH; };
    for (const Line& l : lines) {
        // Counts the samples that stay inside the picture. The first line moves one texel a step
        // and gives 97; the line with no step at all never leaves, so the cap ends it at 600.
        int n = 0;
        while (n < 600 && inside(l.u + int64_t(l.du) * n, l.v + int64_t(l.dv) * n)) ++n;
        ASSERT_GT(n, 0);
        // Three lengths give different tails after the whole vectors, and 5 or fewer is shorter
        // than one vector of 8. For n = 97 they are 97, 94 and 5.
        for (int len : {n, std::max(1, n - 3), std::min(n, 5)}) {
            // The two buffers start with different values, so a sample that one routine fails to
            // write shows up as a mismatch.
            std::vector<uint32_t> a(size_t(len), 1), b(size_t(len), 2);
            ops.sample_line(a.data(), tex.data(), kW, l.u, l.v, l.du, l.dv, len);
            ref.sample_line(b.data(), tex.data(), kW, l.u, l.v, l.du, l.dv, len);
            ASSERT_EQ(a, b) << "du " << l.du << " dv " << l.dv << " n " << len;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RowOpsTable, ::testing::Values(RowOpsKind::kSse41, RowOpsKind::kAvx2),
                         [](const auto& info) { return info.param == RowOpsKind::kSse41 ? "sse41" : "avx2"; });

}  // namespace
}  // namespace q
