// Composition: placement through views and screen windows, slot and layer
// order, and recomposition stopping once the scene is still.
#include <gtest/gtest.h>

#include "engine/graphics/layer_ops.h"
#include "engine/graphics/blend.h"
#include "graphics_fixture.h"

namespace q::test {
namespace {

// A picture whose pixel tells where it came from: x in the low 12 bits, the
// top-down row in the next 12, opaque.
uint32_t coded(int x, int y) { return 0xFF000000u | uint32_t(y) << 12 | uint32_t(x); }

// Fills slot with a w x h coded picture (rows bottom-up, so row r is top-down h-1-r).
void coded_picture(GfxScene& s, int slot, int w, int h) {
    // The flip lets tests compare `at(x, y)` directly with `coded(x, y)`: in a picture 200 rows
    // high, stored row 0 carries the number 199. Column 5 of row 300 is 0xFF12C005. Coordinates
    // must stay below 4096 to fit their 12 bits, and no coded pixel is 0, so 0 can stand for
    // undrawn.
    s.picture(slot, w, h, false, [h](int x, int r) { return coded(x, h - 1 - r); });
}

TEST(Compose, FreshLargeCanvasShowsItsTopLeft) {
    GfxScene s;
    coded_picture(s, 0, 800, 600);
    s.show_front(0);
    s.compose(1000);
    // The samples take in the first and last screen row and column, where an offset by one would
    // show.
    for (int y : {0, 1, 240, 479})
        for (int x : {0, 1, 320, 639}) ASSERT_EQ(s.at(x, y), coded(x, y)) << x << "," << y;
}

TEST(Compose, SmallCanvasShowsAtTheTopLeftAndLeavesTheRest) {
    GfxScene s;
    s.solid(0, 640, 480, 0xFF204060u);
    s.show_front(0);
    coded_picture(s, 2, 320, 200);
    s.show_front(2);
    EXPECT_EQ(s.g.layers[1].view_bottom, 0);
    // The view shrinks to the canvas's 200 rows, so the layer below stays visible in the rest of
    // the screen.
    EXPECT_EQ(s.g.layers[1].view_top, 200);
    s.compose(1000);
    // Steps of 7 still fall on both sides of the picture's edges: columns 315 and 322, rows 196
    // and 203.
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 7) {
            uint32_t want = x < 320 && y < 200 ? coded(x, y) : 0xFF204060u;
            ASSERT_EQ(s.at(x, y), want) << x << "," << y;
        }
}

TEST(Compose, PicturesCutAtTheViewEdges) {
    struct Case {
        const char* name;
        int32_t x, y;  // canvas position of a 100 x 50 picture on a 1280 x 480 canvas
        uint32_t view_x;
        int first_screen_x, first_col, cols;
    } cases[] = {
        {"inside", 300, 10, 200, 100, 0, 100},
        {"partly left of the view", 150, 10, 200, 0, 50, 50},
        {"partly right of the view", 800, 10, 200, 600, 0, 40},
        {"beyond the right edge", 900, 10, 200, 0, 0, 0},
        {"left of the view", 0, 10, 200, 0, 0, 0},
    };
    // With the view at column 200 the screen shows canvas columns 200 to 839. A picture at 150
    // loses its first 50 columns; one at 800 starts at screen column 600 and keeps 40. Pictures at
    // 900 and at 0 lie wholly outside.
    for (const Case& c : cases) {
        GfxScene s;
        declare_canvas(s.g, 0, 1280, 480);
        coded_picture(s, 0, 100, 50);
        s.show_front(0);
        s.place(0, c.x, c.y);
        move_view(s.g, 0, c.view_x, 0);
        s.compose(1000);
        int drawn = 0;
        // Counts the drawn pixels of one row inside the picture. This relies on a fresh frame
        // holding 0 where nothing is drawn.
        for (int x = 0; x < 640; ++x)
            if (s.at(x, c.y + 3)) ++drawn;
        EXPECT_EQ(drawn, c.cols) << c.name;
        if (c.cols) {
            EXPECT_EQ(s.at(c.first_screen_x, c.y), coded(c.first_col, 0)) << c.name;
            EXPECT_EQ(s.at(c.first_screen_x, c.y + 49), coded(c.first_col, 49)) << c.name;
            // The picture covers rows 10 to 59, so row 60 must be untouched.
            EXPECT_EQ(s.at(c.first_screen_x, c.y + 50), 0u) << c.name;
        }
    }
}

TEST(Compose, ViewMovedDownShowsLowerCanvasRows) {
    GfxScene s;
    coded_picture(s, 0, 640, 960);
    s.show_front(0);
    // The offset counts down from the top of the canvas: screen row 0 shows canvas row 300 and
    // screen row 479 shows row 779, still inside the 960 rows.
    move_view(s.g, 0, 0, 300);
    s.compose(1000);
    EXPECT_EQ(s.at(5, 0), coded(5, 300));
    EXPECT_EQ(s.at(5, 479), coded(5, 779));
}

TEST(Compose, ScreenWindowLimitsTheLayerToItsRectangle) {
    GfxScene s;
    s.solid(0, 640, 480, 0xFF101010u);
    s.show_front(0);
    coded_picture(s, 2, 640, 480);
    s.show_front(2);
    set_screen_window(s.g, 1, 100, 50, 200, 100);
    s.compose(1000);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            // The window clips the layer without moving it: pixels inside keep the coordinates
            // they had, and both far edges, 300 and 150, are exclusive.
            bool inside = x >= 100 && x < 300 && y >= 50 && y < 150;
            ASSERT_EQ(s.at(x, y), inside ? coded(x, y) : 0xFF101010u) << x << "," << y;
        }
    remove_screen_window(s.g, 1);
    EXPECT_TRUE(layers_live(s.g, 1, 1)) << "removing the window asks for a recomposition";
    s.compose(1001);
    EXPECT_EQ(s.at(0, 0), coded(0, 0));
}

TEST(Compose, SecondSlotIsDrawnOverTheFirstWhicheverIsFront) {
    for (uint32_t selector : {0u, 1u}) {
        GfxScene s;
        s.solid(0, 640, 480, 0xFFFF0000u);
        s.solid(1, 640, 480, 0xFF00FF00u);
        s.place(0, 0, 0);
        s.place(1, 0, 0);
        // Both slots are opaque and cover the screen, so the pixel shows which was drawn last:
        // slot 1, whatever the front selector says.
        s.g.slots[0].draw_enable = s.g.slots[1].draw_enable = true;
        s.g.layers[0].tr.front_selector = selector;
        s.compose(1000);
        EXPECT_EQ(s.at(9, 9), 0xFF00FF00u) << "selector " << selector;
    }
}

TEST(Compose, OverlayLayersAreDrawnOverTheScene) {
    GfxScene s;
    s.solid(0, 640, 480, 0xFFFF0000u);
    s.show_front(0);
    // Layer 128 is the first overlay layer and 127 the last scene layer, so the pair tests the
    // border between the two passes.
    s.solid(2 * 128, 640, 480, 0x800000FFu, true);
    s.show_front(2 * 128);
    s.solid(2 * 127, 320, 480, 0xFF00FF00u);
    s.show_front(2 * 127);
    s.compose(1000);
    EXPECT_EQ(s.at(10, 10), 0xFF00FF00u) << "scene layers only";
    // The half-transparent overlay is blended over what the scene pass left: green at column 10,
    // red at column 500, beyond the 320 columns of layer 127.
    compose_overlay_layers(s.eng.gfx, s.eng.game.tick_time);
    EXPECT_EQ(s.at(10, 10), blend(0xFF00FF00u, 0x800000FFu, 128));
    EXPECT_EQ(s.at(500, 10), blend(0xFFFF0000u, 0x800000FFu, 128));
}

TEST(Compose, PicturesWithAlphaBlendByEachPixel) {
    GfxScene s;
    s.solid(0, 640, 480, 0xFF808080u);
    s.show_front(0);
    s.picture(2, 4, 1, true, [](int x, int) {
        // Alpha 0 must leave the background and alpha 255 replace it exactly; 128 and 1 go through
        // the blend, with the alpha byte as its weight.
        const uint32_t px[4] = {0x00FFFFFFu, 0xFFFF0000u, 0x80FF0000u, 0x01FFFFFFu};
        return px[x];
    });
    s.show_front(2);
    s.compose(1000);
    EXPECT_EQ(s.at(0, 0), 0xFF808080u);
    EXPECT_EQ(s.at(1, 0), 0xFFFF0000u);
    EXPECT_EQ(s.at(2, 0), blend(0xFF808080u, 0x80FF0000u, 128));
    EXPECT_EQ(s.at(3, 0), blend(0xFF808080u, 0x01FFFFFFu, 1));
}

// Runs the game thread's drawing steps for one drawn frame: a scene pass when a
// redraw is due, then the still-scene bookkeeping. Returns whether it composed.
bool drawn_frame(GfxScene& s, uint32_t now) {
    s.eng.game.tick_time = now;
    bool composed = s.eng.gfx.full_redraw != 0;
    if (composed) {
        // Cleared before the pass, so that a redraw asked for from here on is kept for the next
        // frame.
        s.eng.gfx.full_redraw = false;
        compose_scene_layers(s.eng.gfx, s.eng.game.tick_time, s.eng.res.system_save.settings.snow_animated != 0);
    }
    // Runs in frames without a pass too. This is the step that turns a layer's recompose mark into
    // a redraw, which therefore comes one frame later.
    settle_scene(s.eng.gfx, s.eng.res.system_save.settings.snow_animated != 0);
    return composed;
}

TEST(Compose, StopsAfterTheSecondStillPass) {
    GfxScene s;
    s.solid(1, 640, 480, 0xFFFF0000u);
    s.show_front(1);  // front in slot 1: the transition ends in one frame
    s.solid(0, 640, 480, 0xFF0000FFu);
    s.place(0, 0, 0);
    set_pending_transition(s.g, 0, GfxScene::record(2, 100), TransitionShape::kReplace);
    commit_layer(s.g, 0, 1000);
    s.eng.gfx.full_redraw = true;
    int compositions = 0;
    uint32_t now = 1000;
    // The limit keeps a scene that never goes still from looping forever. The call at 1210
    // composes nothing and ends the loop.
    while (drawn_frame(s, now) && compositions < 50) {
        ++compositions;
        EXPECT_EQ(s.g.snapshot_valid, compositions == 5 ? 1u : 0u) << "composition " << compositions;
        now += 42;
    }
    // 1000, 1042 and 1084 are live; the transition ends inside the pass at 1126,
    // which is the first still pass; the pass at 1168 takes the snapshot.
    EXPECT_EQ(compositions, 5);
    EXPECT_EQ(s.g.snapshot[0], 0xFF0000FFu);
    EXPECT_FALSE(drawn_frame(s, now + 42)) << "nothing recomposes a still scene";
    EXPECT_TRUE(s.g.snapshot_valid);
    s.g.layers[0].tr.recompose = true;  // something changes
    EXPECT_FALSE(drawn_frame(s, now + 84)) << "noticed by this frame's bookkeeping";
    EXPECT_TRUE(drawn_frame(s, now + 126)) << "recomposed on the next";
}

TEST(Compose, TheSnapshotIsTakenOnlyRightAfterAScenePass) {
    GfxScene s;
    s.solid(0, 640, 480, 0xFF445566u);
    s.show_front(0);
    s.eng.gfx.full_redraw = true;
    ASSERT_TRUE(drawn_frame(s, 1000));
    ASSERT_TRUE(s.g.snapshot_armed);
    s.eng.gfx.full_redraw = false;  // cleared elsewhere, and something drawn over the scene
    // Covers pixel 0, which is checked below: a snapshot taken from this frame would hold
    // 0x55555555.
    std::fill(s.g.frame.begin(), s.g.frame.begin() + 1000, 0x55555555u);
    // No pass ran in this frame, so the armed snapshot must wait; the bookkeeping asks for a new
    // pass instead.
    EXPECT_FALSE(drawn_frame(s, 1042));
    EXPECT_FALSE(s.g.snapshot_valid);
    EXPECT_TRUE(drawn_frame(s, 1084)) << "a scene pass was asked for again";
    EXPECT_TRUE(s.g.snapshot_valid);
    EXPECT_EQ(s.g.snapshot[0], 0xFF445566u);
}

TEST(Compose, OverlayPassRunsForTwoStillPassesAfterItsLayersGoStill) {
    GfxScene s;
    request_recompose(s.g, 130);
    EXPECT_TRUE(overlay_pass_due(s.g, false));
    s.g.layers[130].tr.recompose = false;
    // Asking changes the state: each call counts as one frame, and two more passes are granted
    // once the layer is still. Calling it twice in a frame would use them up early.
    EXPECT_TRUE(overlay_pass_due(s.g, false));
    EXPECT_TRUE(overlay_pass_due(s.g, false));
    EXPECT_FALSE(overlay_pass_due(s.g, false));
    EXPECT_TRUE(overlay_pass_due(s.g, true)) << "always with a scene pass";
}

TEST(Compose, EmptyAndUnplacedSlotsDrawNothing) {
    GfxScene s;
    s.solid(0, 640, 480, 0xFF123456u);
    s.show_front(0);
    s.g.slots[0].width = 0;
    s.compose(1000);
    EXPECT_EQ(s.at(0, 0), 0u);
    // The width is put back so that the second check depends on the position alone. The pixel must
    // again be 0 although the slot is still shown.
    s.g.slots[0].width = 640;
    s.g.slots[0].canvas_row = -100000;
    s.compose(1001);
    EXPECT_EQ(s.at(0, 0), 0u);
}

}  // namespace
}  // namespace q::test
