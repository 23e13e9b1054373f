// 3D placement: card geometry and tiles, the projections, interlace, and the
// affine and perspective renderers drawn through the compositor.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "engine/graphics/placement_3d.h"
#include "graphics_fixture.h"

namespace q::test {
namespace {

uint32_t coded(int x, int y) { return 0xFF000000u | uint32_t(y) << 12 | uint32_t(x); }

// Layer 1 over a grey layer 0: a coded w x h picture on a plane at rest.
struct CardScene : GfxScene {
    Layer& L = g.layers[1];
    CardScene(int w = 640, int h = 480) {
        g.coverage.assign(size_t(kScreenPixels), 0);
        g.coverage_rows.assign(size_t(kScreenHeight), 0);
        solid(0, 640, 480, 0xFF808080u);
        show_front(0);
        picture(2, w, h, false, [h](int x, int r) { return coded(x, h - 1 - r); });
        show_front(2);
        L.p3d.plane_width = 640;
        L.p3d.plane_height = 480;
        L.p3d.default_depth = 1000;
        L.p3d.depth = 1000;
    }
    int changed_rows_top_down(std::vector<int>* rows = nullptr) {
        int n = 0;
        for (int y = 0; y < 480; ++y) {
            bool changed = false;
            for (int x = 0; x < 640 && !changed; ++x) changed = at(x, y) != 0xFF808080u;
            if (changed) {
                ++n;
                if (rows) rows->push_back(y);
            }
        }
        return n;
    }
};

TEST(Placement3D, CardCornersAndTilesOfAPicture) {
    struct Row {
        uint32_t w, h;
        int32_t x0, x1, top, bottom, across, down;
    };
    const Row rows[] = {{640, 480, -320, 320, 239, -240, 20, 15}, {66, 33, -33, 33, 16, -16, 3, 2},
                        {1, 1, 0, 1, 0, 0, 1, 1}};
    for (const Row& r : rows) {
        ImageSlot s;
        s.width = s.frame_width = r.w;
        s.height = s.frame_height = r.h;
        CardGeometry c = card_geometry(s);
        EXPECT_EQ(c.corner[0].x, r.x0) << r.w;
        EXPECT_EQ(c.corner[1].x, r.x1) << r.w;
        EXPECT_EQ(c.corner[0].y, r.top) << r.w;
        EXPECT_EQ(c.corner[2].y, r.bottom) << r.w;
        EXPECT_EQ(c.corner[2].v, int32_t(r.h) - 1);
        EXPECT_EQ(c.tiles_across, r.across) << r.w;
        EXPECT_EQ(c.tiles_down, r.down) << r.w;
        EXPECT_EQ(c.centre_x, 319);
        EXPECT_EQ(c.centre_row, 239);
    }
}

TEST(Placement3D, PivotMovesTheCornersAndTheCentreTerm) {
    CardScene s;
    set_pivot(s.g, 1, 0, 480);  // the frame's bottom-left corner
    CardGeometry c = card_geometry(s.g.slots[2]);
    EXPECT_EQ(c.corner[0].x, 0);
    EXPECT_EQ(c.corner[1].x, 640);
    EXPECT_EQ(c.corner[0].y, 479);
    EXPECT_EQ(c.corner[2].y, 0);
    EXPECT_EQ(c.centre_x, 318);
}

// A pivot is any number a script gives: the corners wrap as 32-bit numbers
// (the sanitizer build aborted on 96 - -2147483620, found by the effect fuzzer).
TEST(Placement3D, PivotsAtTheEndsOfTheRangeWrapTheCorners) {
    constexpr int32_t kMax = INT32_MAX, kMin = INT32_MIN;
    struct Row {
        int32_t pivot_x, pivot_y, x0, x1, top, bottom;
    };
    const Row rows[] = {{kMin, kMin, kMin, kMin + 96, kMin + 32, kMin},
                        {kMax, kMax, -kMax, 96 - kMax, 32 - kMax, -kMax},
                        {-2147483620, 0, 2147483620, -2147483580, 32, 0}};
    for (const Row& r : rows) {
        ImageSlot s;
        s.width = s.frame_width = 96;
        s.height = s.frame_height = 33;
        s.pivot_set = true;
        s.pivot_x = r.pivot_x;
        s.pivot_y = r.pivot_y;
        CardGeometry c = card_geometry(s);
        EXPECT_EQ(c.corner[0].x, r.x0) << r.pivot_x;
        EXPECT_EQ(c.corner[1].x, r.x1) << r.pivot_x;
        EXPECT_EQ(c.corner[0].y, r.top) << r.pivot_y;
        EXPECT_EQ(c.corner[2].y, r.bottom) << r.pivot_y;
    }
}

TEST(Placement3D, ACardAtRestWithInterlaceOneChangesOnlyOddTopDownRows) {
    CardScene s;
    s.L.p3d.interlace = 1;
    s.compose(1000);
    std::vector<int> rows;
    EXPECT_EQ(s.changed_rows_top_down(&rows), 240);
    for (int y : rows) ASSERT_EQ(y % 2, 1) << y;
    EXPECT_EQ(s.at(10, 1), coded(10, 1));
    EXPECT_EQ(s.at(10, 0), 0xFF808080u);
}

TEST(Placement3D, InterlaceTwoChangesOnlyEvenTopDownRows) {
    CardScene s;
    s.L.p3d.interlace = 2;
    s.L.p3d.rot_x = 1;  // the perspective renderer
    s.compose(1000);
    std::vector<int> rows;
    s.changed_rows_top_down(&rows);
    ASSERT_FALSE(rows.empty());
    for (int y : rows) ASSERT_EQ(y % 2, 0) << y;
}

TEST(Placement3D, DepthScalesTheCardAboutItsCentre) {
    CardScene s;
    s.L.p3d.depth = 2000;  // half size
    s.compose(1000);
    EXPECT_EQ(s.at(100, 240), 0xFF808080u);
    EXPECT_EQ(s.at(319, 239), coded(319, 239));
    EXPECT_NE(s.at(170, 130), 0xFF808080u);
    EXPECT_EQ(s.at(150, 240), 0xFF808080u);
    EXPECT_EQ(s.at(480, 240), 0xFF808080u);
    // Double size: the middle quarter of the picture fills the screen.
    s.L.p3d.depth = 500;
    s.compose(1001);
    EXPECT_EQ(s.at(0, 0), coded(160, 120));
    EXPECT_EQ(s.changed_rows_top_down(), 480);
}

TEST(Placement3D, RotationZOfAQuarterTurnsTheCardOnItsSide) {
    CardScene s;
    s.L.p3d.rot_z = 9000;
    s.compose(1000);
    // 480 wide and 640 high about the centre: columns 79-558 drawn, the sides not.
    EXPECT_EQ(s.at(60, 240), 0xFF808080u);
    EXPECT_EQ(s.at(580, 240), 0xFF808080u);
    EXPECT_NE(s.at(100, 240), 0xFF808080u);
    EXPECT_NE(s.at(540, 240), 0xFF808080u);
    EXPECT_EQ(s.changed_rows_top_down(), 480);
}

TEST(Placement3D, RotationXOfAQuarterShrinksTheCardToALine) {
    CardScene s;
    s.L.p3d.rot_x = 9000;
    s.compose(1000);
    EXPECT_LE(s.changed_rows_top_down(), 1);
}

TEST(Placement3D, TiltedCardCoversEachPixelOnceAndLooksLikeItsPicture) {
    CardScene s;
    s.L.p3d.rot_y = 3000;  // 30 degrees about y
    s.compose(1000);
    int changed = s.changed_rows_top_down();
    EXPECT_GT(changed, 300);
    // The near edge (x grows away from the eye on the left) is taller than the far one.
    auto column_height = [&](int x) {
        int n = 0;
        for (int y = 0; y < 480; ++y) n += s.at(x, y) != 0xFF808080u;
        return n;
    };
    int left = 0, right = 639;
    while (left < 639 && column_height(left) == 0) ++left;
    while (right > 0 && column_height(right) == 0) --right;
    ASSERT_LT(left, right);
    EXPECT_NE(column_height(left + 2), column_height(right - 2));
    // Every drawn pixel is a texel of the picture.
    for (int y = 0; y < 480; y += 3)
        for (int x = 0; x < 640; x += 3) {
            uint32_t p = s.at(x, y);
            if (p == 0xFF808080u) continue;
            ASSERT_LT(p & 0xFFFu, 640u);
            ASSERT_LT((p >> 12) & 0xFFFu, 480u);
        }
}

// The columns of the picture that the drawn pixels show, and whether every
// drawn pixel is one of its texels.
struct DrawnColumns {
    int drawn = 0;
    uint32_t first = UINT32_MAX, last = 0;
    bool all_texels = true;
};

DrawnColumns drawn_columns(CardScene& s) {
    DrawnColumns d;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const uint32_t p = s.at(x, y);
            if (p == 0xFF808080u) continue;
            ++d.drawn;
            d.first = std::min(d.first, p & 0xFFFu);
            d.last = std::max(d.last, p & 0xFFFu);
            d.all_texels &= (p & 0xFFFu) < 640u && ((p >> 12) & 0xFFFu) < 480u;
        }
    return d;
}

TEST(Placement3D, ACardThatReachesTheEyeSkipsTheTilesBehindIt) {
    CardScene s;
    s.L.p3d.rot_y = 8000;
    s.compose(1000);
    const DrawnColumns whole = drawn_columns(s);
    ASSERT_TRUE(whole.all_texels);
    EXPECT_EQ(whole.first, 0u);
    EXPECT_EQ(whole.last, 639u) << "far from the eye, the whole card shows";

    s.L.p3d.depth = 100;  // most tiles' divisor z + depth is not positive
    s.compose(1000);
    const DrawnColumns cut = drawn_columns(s);
    EXPECT_GT(cut.drawn, 0) << "the tiles in front of the eye are drawn";
    EXPECT_TRUE(cut.all_texels) << "no pixel comes from a projection through the eye";
    EXPECT_EQ(cut.first, 0u);
    EXPECT_LT(cut.last, 639u) << "the columns behind the eye are left out";
}

TEST(Placement3D, FarCornersAreCutToTheScreen) {
    CardScene s(64, 64);
    for (int32_t d : {1, 3, 7}) {
        s.L.p3d.depth = d;  // projected corners tens of thousands of pixels away
        s.L.p3d.rot_z = 4500;
        s.compose(1000 + uint32_t(d));
        EXPECT_EQ(s.changed_rows_top_down(), 480);
    }
}

TEST(Placement3D, PerspectiveTransitionEndsAsOnThe2DPath) {
    CardScene s;
    ImageSlot& front = s.g.slots[2];
    front.outgoing = front.in_transition = true;
    s.L.tr.active_mode = 2;
    s.L.tr.duration = 100;
    s.L.tr.start_time = 1000;
    s.L.p3d.rot_x = 500;
    s.compose(1050);
    EXPECT_TRUE(front.shown);
    s.compose(1100);
    EXPECT_FALSE(front.shown) << "the outgoing picture is retired at the end";
    EXPECT_EQ(s.L.tr.active_mode, 0);
}

}  // namespace
}  // namespace q::test
