// Layer motion: the worked numbers of the shake, zoom and view path, scrolls per
// axis, spins and rotations, the paths, ending at once, and the draw-time
// displacement of the 2D and 3D shakes.
#include <gtest/gtest.h>

#include "engine/graphics/layer_motion.h"
#include "graphics_fixture.h"

namespace q::test {
namespace {

// Starting from a non-zero time makes a motion work from the time since its start rather than from
// the absolute clock. The elapsed values in the tables below are added to this.
constexpr uint32_t kStart = 10000;

// A layer 0 with a 640 x 480 opaque front picture and a 3D plane at rest.
struct MotionScene : GfxScene {
    Layer& L = g.layers[0];
    // show_front() finds the layer unused and starts a 640 x 480 canvas from the picture, so a
    // test that needs a larger canvas has to start it again. With depth equal to default_depth the
    // plane counts as 640 wide, which the zoom numbers build on.
    MotionScene() {
        solid(0, 640, 480, 0xFF336699u);
        show_front(0);
        L.p3d.plane_width = 640;
        L.p3d.plane_height = 480;
        L.p3d.default_depth = 1000;
        L.p3d.depth = 1000;
    }
    // Moves the motion state without composing a frame, so tests using this read the layer's
    // fields; the drawing tests go through compose() instead.
    void step(uint32_t elapsed) { step_layer_motion(g, 0, kStart + elapsed); }
};

TEST(LayerMotion, ShakeOffsetsFollowTheWorkedExample) {
    // A = 20, one cycle, 1,000 ms.
    struct Row {
        uint32_t elapsed;
        bool running;
        int32_t offset;
        uint32_t sign;
    };
    // The figures fit a swing whose reach shrinks with the time left: 20 * 750 / 1000 = 15 at the
    // first peak and 20 * 250 / 1000 = 5 at the second, on the other side. The offset stays
    // positive and sign carries the direction. The end is inclusive: at 1,000 ms the shake still
    // runs, at 1,001 it has stopped.
    const Row rows[] = {{0, true, 0, 0}, {250, true, 15, 0}, {500, true, 0, 0}, {750, true, 5, 1},
                        {1000, true, 0, 0}, {1001, false, 0, 0}};
    MotionScene s;
    set_shake(s.g, 0, {ShakeRequest{20, 1, 1000}, ShakeRequest{}}, MotionStart::kNow, kStart);
    for (const Row& r : rows) {
        s.step(r.elapsed);
        const ShakeAxis& x = s.L.motion.shake[0];
        EXPECT_EQ(x.flags.running != 0, r.running) << r.elapsed;
        // After the stop only the running flag matters; what offset and sign hold then is left
        // open.
        if (!r.running) continue;
        EXPECT_EQ(x.offset, r.offset) << r.elapsed;
        EXPECT_EQ(x.sign, r.sign) << r.elapsed;
    }
}

// A zero duration is accepted by set_shake() but ends at elapsed 0, where a shake with a duration
// would still be running. The second axis has no cycles either, so both zero cases pass through
// the same step.
TEST(LayerMotion, ShakeWithoutDurationEndsOnItsFirstStep) {
    MotionScene s;
    set_shake(s.g, 0, {ShakeRequest{20, 3, 0}, ShakeRequest{5, 0, 0}}, MotionStart::kNow, kStart);
    s.step(0);
    EXPECT_FALSE(s.L.motion.shake[0].flags.running);
    EXPECT_FALSE(s.L.motion.shake[1].flags.running);
}

TEST(LayerMotion, ZoomFollowsTheWorkedExample) {
    MotionScene s;
    set_zoom(s.g, 0, 320, 1000, false, MotionStart::kNow, kStart);
    // The target is given as a width and turned into a depth: 640 * 1000 / 320 = 2000, so half the
    // width means twice the depth.
    EXPECT_EQ(s.L.motion.zoom.end_depth, 2000);
    // The width moves evenly and the depth follows from it, so the depth is not linear. Halfway
    // the width is 480 and 640000 / 480 gives 1333, not 1500. At 999 ms the change is cut to 319,
    // the width is 321 and 640000 / 321 gives 1993.
    const std::pair<uint32_t, int32_t> rows[] = {{0, 1000}, {500, 1333}, {999, 1993}, {1000, 2000}};
    for (auto [elapsed, depth] : rows) {
        s.step(elapsed);
        EXPECT_EQ(s.L.p3d.depth, depth) << elapsed;
    }
    // Unlike the shake, a zoom is over at exactly its duration, not one millisecond later.
    EXPECT_FALSE(s.L.motion.zoom.flags.running);
}

TEST(LayerMotion, ZoomThatChangesNothingOrCannotDivideStartsNothing) {
    MotionScene s;
    set_zoom(s.g, 0, 640, 1000, false, MotionStart::kNow, kStart);  // already 640 wide
    set_zoom(s.g, 0, 0, 1000, false, MotionStart::kNow, kStart);    // a size of 0 divides
    set_zoom(s.g, 0, 320, 0, false, MotionStart::kNow, kStart);     // no duration
    // Changed after the first three calls, so that those are turned down for their own reasons and
    // not for the depth.
    s.L.p3d.depth = 0;
    set_zoom(s.g, 0, 320, 1000, false, MotionStart::kNow, kStart);  // depth 0 divides
    // One check covers all four calls: no step runs in between, so a zoom started by one of them
    // would still be flagged here.
    EXPECT_FALSE(s.L.motion.zoom.flags.running);
    EXPECT_FALSE(s.L.motion.zoom.flags.pending);
}

TEST(LayerMotion, ViewPathFollowsTheWorkedExample) {
    MotionScene s;
    // The constructor's canvas is as wide as the view and leaves no room to move; 1280 columns let
    // the left edge go from 0 to 640.
    start_canvas(s.L, 1280, 480);
    ViewPathInput point{100, 0, 1000};
    ASSERT_TRUE(set_view_path(s.g, 0, &point, 1, MotionStart::kNow, kStart));
    // Both edges move together and stay 640 apart. Positions are cut to whole pixels: 100 * 999 /
    // 1000 gives 99, and the target is reached, and the path ended, at exactly 1,000 ms.
    const std::tuple<uint32_t, int32_t, int32_t, bool> rows[] = {
        {500, 50, 690, true}, {999, 99, 739, true}, {1000, 100, 740, false}, {2000, 100, 740, false}};
    for (auto [elapsed, left, right, running] : rows) {
        // The path has ended by the last row, so no step is made there; the row checks that the
        // view stays at the target.
        if (s.L.motion.view_path.flags.running) s.step(elapsed);
        EXPECT_EQ(s.L.view_left, left) << elapsed;
        EXPECT_EQ(s.L.view_right, right) << elapsed;
        EXPECT_EQ(s.L.motion.view_path.flags.running != 0, running) << elapsed;
    }
}

// Each axis has its own motion, index 0 for columns and 1 for rows, and an axis already at its
// target is not started. Row targets are converted to the bottom-up canvas: y = 0 on a height of
// 960 means view_bottom = 960 - 0 - 480 = 480.
TEST(LayerMotion, ScrollMovesOnlyTheAxisThatIsNotThereYet) {
    MotionScene s;
    start_canvas(s.L, 1280, 960);  // view bottom 480
    // Target view position (200, 0): x moves, y is already at its target row 480.
    set_scroll(s.g, 0, 200, 0, 1000, MotionStart::kNow, kStart);
    EXPECT_TRUE(s.L.motion.scroll[0].flags.running);
    EXPECT_FALSE(s.L.motion.scroll[1].flags.running);
    s.step(250);
    EXPECT_EQ(s.L.view_left, 50);
    EXPECT_EQ(s.L.view_right, 690);
    EXPECT_EQ(s.L.view_bottom, 480);
    s.step(1000);
    EXPECT_EQ(s.L.view_left, 200);
    EXPECT_FALSE(s.L.motion.scroll[0].flags.running);
}

// A scroll of no duration is dropped when it is set, in both start forms. It is not a jump to the
// target, and it differs from the shake, which is started and then ends on its first step.
TEST(LayerMotion, ScrollWithoutDurationStartsNothing) {
    MotionScene s;
    start_canvas(s.L, 1280, 960);
    set_scroll(s.g, 0, 200, 100, 0, MotionStart::kNow, kStart);
    set_scroll(s.g, 0, 200, 100, 0, MotionStart::kPending, kStart);
    EXPECT_FALSE(s.L.motion.scroll[0].flags.running || s.L.motion.scroll[0].flags.pending);
    EXPECT_FALSE(s.L.motion.scroll[1].flags.running || s.L.motion.scroll[1].flags.pending);
    EXPECT_EQ(s.L.view_left, 0);
}

TEST(LayerMotion, PendingMotionsStartAtTheCommitOfAVisibleLayerOnly) {
    MotionScene s;
    start_canvas(s.L, 1280, 480);
    set_scroll(s.g, 0, 640, 0, 1000, MotionStart::kPending, kStart);
    s.step(500);
    EXPECT_EQ(s.L.view_left, 0) << "a pending scroll does not move";
    // The commit's time becomes the start of the scroll, not the time passed to set_scroll(). At
    // elapsed 1,500 the scroll is therefore 500 ms old and stands at 640 * 500 / 1000 = 320.
    commit_layer(s.g, 0, kStart + 1000);
    s.step(1500);
    EXPECT_EQ(s.L.view_left, 320) << "it starts at the commit";

    // An invisible layer drops its pending motions.
    Layer& other = s.g.layers[3];
    // Layer 3 gets a canvas but no picture: its slots 6 and 7 are never filled or enabled for
    // drawing, which is what makes it invisible to the commit.
    start_canvas(other, 1280, 480);
    set_scroll(s.g, 3, 640, 0, 1000, MotionStart::kPending, kStart);
    commit_layer(s.g, 3, kStart);
    EXPECT_FALSE(other.motion.scroll[0].flags.running || other.motion.scroll[0].flags.pending);
}

TEST(LayerMotion, SpinSweepsEachPeriodFromItsStartAngle) {
    struct Row {
        uint32_t amount, elapsed;
        int32_t angle;
    };
    // A quarter turn per second snaps back; a whole turn per second turns evenly.
    const Row rows[] = {{9000, 500, 4500}, {9000, 999, 8991}, {9000, 1000, 0}, {9000, 1500, 4500},
                        {36000, 500, 18000}, {36000, 1000, 0}, {36000, 1250, 9000}};
    // A new scene for each row, so that every sweep starts from angle 0.
    for (const Row& r : rows) {
        MotionScene s;
        // Angles count in hundredths of a degree, 36000 to a turn. Direction 1 grows the angle,
        // and the amount is what one period of 1,000 ms covers: 9000 * 999 / 1000 = 8991 just
        // before the period restarts at 0.
        set_spin(s.g, 0, {TurnRequest{}, TurnRequest{}, TurnRequest{1, r.amount, 1000}}, MotionStart::kNow, kStart);
        // Step through the periods as the composition would.
        for (uint32_t t = 0; t <= r.elapsed; t += 250) s.step(t);
        // Needed for the 999 row, where the loop stops at 750. For the other rows it repeats the
        // last time, which must leave the angle as it is.
        s.step(r.elapsed);
        EXPECT_EQ(s.L.p3d.rot_z, r.angle) << r.amount << " at " << r.elapsed;
        EXPECT_TRUE(s.L.motion.spin[2].flags.running);
    }
}

TEST(LayerMotion, RotationTurnsEitherWayAndStopsAtItsAmount) {
    MotionScene s;
    // A start angle other than 0 shows that the amount is relative: 1000 - 3000 * 500 / 1000 =
    // -500 is stored as 35500, and the full amount ends at 34000.
    s.L.p3d.rot_y = 1000;
    set_rotation(s.g, 0, {TurnRequest{1, 9000, 1000}, TurnRequest{2, 3000, 1000}, TurnRequest{0, 5000, 1000}},
                 MotionStart::kNow, kStart);
    s.step(500);
    EXPECT_EQ(s.L.p3d.rot_x, 4500);
    EXPECT_EQ(s.L.p3d.rot_y, 36000 - 500) << "shrinking below 0 wraps";
    EXPECT_EQ(s.L.p3d.rot_z, 0) << "direction 0 leaves the axis alone";
    s.step(1000);
    EXPECT_EQ(s.L.p3d.rot_x, 9000);
    EXPECT_EQ(s.L.p3d.rot_y, 36000 - 2000);
    EXPECT_FALSE(s.L.motion.rotate[0].flags.running);
}

TEST(LayerMotion, EndRotationsNowLeavesTheSpinTurning) {
    MotionScene s;
    set_spin(s.g, 0, {TurnRequest{1, 36000, 1000}, TurnRequest{}, TurnRequest{}}, MotionStart::kNow, kStart);
    set_rotation(s.g, 0, {TurnRequest{1, 9000, 1000}, TurnRequest{}, TurnRequest{1, 9000, 1000}}, MotionStart::kNow,
                 kStart);
    end_rotations_now(s.g, 0);
    EXPECT_FALSE(s.L.motion.rotate[0].flags.running) << "the spinning axis's rotation ends";
    EXPECT_TRUE(s.L.motion.rotate[2].flags.running) << "an axis without a spin keeps its rotation";
    EXPECT_TRUE(s.L.motion.spin[0].flags.running);

    // The pending form waits for the commit.
    set_rotation(s.g, 0, {TurnRequest{}, TurnRequest{}, TurnRequest{1, 9000, 1000}}, MotionStart::kNow, kStart);
    // This form is wider than end_rotations_now(): the z axis has no spin, yet its rotation ends
    // at the commit. The spin on x survives both forms.
    end_rotations_at_commit(s.g, 0);
    EXPECT_TRUE(s.L.motion.rotate[2].flags.running);
    commit_layer(s.g, 0, kStart);
    EXPECT_FALSE(s.L.motion.rotate[2].flags.running);
    EXPECT_TRUE(s.L.motion.spin[0].flags.running);
}

TEST(LayerMotion, MoveReachesItsTargetPerAxis) {
    MotionScene s;
    // Plane point (420, 140) is position (100, 100); depth 1,000 -> 3,000.
    set_move3d(s.g, 0, {420, 140, 3000}, {1000, 2000, 1000}, MotionStart::kNow, kStart);
    // Point (420, 140) is measured from the plane's centre (320, 240) with y upwards, giving (100,
    // 100). Each axis has its own duration, so at 500 ms x is at 100 * 500 / 1000 = 50 and y at
    // 100 * 500 / 2000 = 25.
    s.step(500);
    EXPECT_EQ(s.L.p3d.x, 50);
    EXPECT_EQ(s.L.p3d.y, 25);
    EXPECT_EQ(s.L.p3d.depth, 2000);
    s.step(1000);
    EXPECT_EQ(s.L.p3d.x, 100);
    EXPECT_FALSE(s.L.motion.move[0].flags.running);
    EXPECT_TRUE(s.L.motion.move[1].flags.running);
    s.step(2000);
    EXPECT_EQ(s.L.p3d.y, 100);
}

TEST(LayerMotion, KeyFramePathWithNoPointsEndsOnItsFirstStep) {
    MotionScene s;
    s.L.p3d.x = 7;
    // An empty path is accepted, even with a null table, and its end writes no position: x keeps
    // its 7.
    ASSERT_TRUE(set_key_path(s.g, 0, nullptr, 0, MotionStart::kNow, kStart));
    s.step(0);
    EXPECT_FALSE(s.L.motion.key_path.flags.running);
    EXPECT_EQ(s.L.p3d.x, 7);
}

TEST(LayerMotion, KeyFramePathInterpolatesPositionAndAngles) {
    MotionScene s;
    KeyFrameInput pts[2];
    // The last number is the time since the start of the path, not the length of the leg, so the
    // second leg runs from 1,000 to 1,500. The turns follow that time too; their own duration of 0
    // plays no part.
    pts[0] = {520, 240, 2000, {TurnRequest{1, 9000, 0}, TurnRequest{}, TurnRequest{2, 9000, 0}}, 1000};
    pts[1] = {520, 240, 1000, {}, 1500};
    ASSERT_TRUE(set_key_path(s.g, 0, pts, 2, MotionStart::kNow, kStart));
    s.step(500);
    EXPECT_EQ(s.L.p3d.x, 100);
    EXPECT_EQ(s.L.p3d.depth, 1500);
    EXPECT_EQ(s.L.p3d.rot_x, 4500);
    EXPECT_EQ(s.L.p3d.rot_z, 36000 - 4500);
    // Jumps over the end of the first leg at 1,000. The depth is halfway from 2000 back to 1000,
    // and the first leg's full turns must still be in place when the path ends.
    s.step(1250);
    EXPECT_EQ(s.L.p3d.depth, 1500);
    s.step(1500);
    EXPECT_EQ(s.L.p3d.depth, 1000);
    EXPECT_EQ(s.L.p3d.rot_x, 9000);
    EXPECT_EQ(s.L.p3d.rot_z, 36000 - 9000);
    EXPECT_FALSE(s.L.motion.key_path.flags.running);
}

TEST(LayerMotion, PathsLongerThanTheTableAreRefused) {
    MotionScene s;
    std::vector<ViewPathInput> view(128);
    std::vector<KeyFrameInput> keys(128);
    EXPECT_FALSE(set_view_path(s.g, 0, view.data(), 128, MotionStart::kNow, kStart));
    EXPECT_FALSE(set_key_path(s.g, 0, keys.data(), 128, MotionStart::kNow, kStart));
    // 127 points is the longest path that is accepted; one more is refused as a whole rather than
    // shortened.
    EXPECT_TRUE(set_view_path(s.g, 0, view.data(), 127, MotionStart::kPending, kStart));
}

TEST(LayerMotion, PreparingTheLayerEndsEveryMotionAtOnce) {
    MotionScene s;
    start_canvas(s.L, 1280, 960);
    set_scroll(s.g, 0, 600, 100, 1000, MotionStart::kNow, kStart);
    set_shake(s.g, 0, {ShakeRequest{10, 2, 1000}, ShakeRequest{10, 2, 1000}}, MotionStart::kNow, kStart);
    set_move3d(s.g, 0, {420, 240, 500}, {1000, 1000, 1000}, MotionStart::kNow, kStart);
    set_rotation(s.g, 0, {TurnRequest{1, 40000, 1000}, TurnRequest{}, TurnRequest{}}, MotionStart::kNow, kStart);
    set_spin(s.g, 0, {TurnRequest{}, TurnRequest{2, 1000, 1000}, TurnRequest{}}, MotionStart::kNow, kStart);
    // Puts the motions partway, so that merely stopping them would leave wrong values;
    // prepare_layer() has to write the end values.
    s.step(100);
    prepare_layer(s.g, 0);
    EXPECT_EQ(s.L.view_left, 600);
    EXPECT_EQ(s.L.view_right, 1240);
    EXPECT_EQ(s.L.view_bottom, 960 - 100 - 480);
    EXPECT_EQ(s.L.view_top, 960 - 100);
    EXPECT_EQ(s.L.p3d.x, 100);
    EXPECT_EQ(s.L.p3d.depth, 500);
    EXPECT_EQ(s.L.p3d.rot_x, 4000) << "40,000 reduced";
    // A spin has no end of its own, so it lands where one period would take it: 0 - 1000 wraps to
    // 35000.
    EXPECT_EQ(s.L.p3d.rot_y, 35000);
    EXPECT_FALSE(motion_running(s.L.motion));
}

// Drawn through the compositor: the displacement of a running shake.
TEST(LayerMotion, HorizontalShakeSignOneLeavesTheRightBandUndrawn) {
    MotionScene s;
    s.solid(0, 640, 480, 0xFF00FF00u);
    set_shake(s.g, 0, {ShakeRequest{20, 1, 1000}, ShakeRequest{}}, MotionStart::kNow, kStart);
    mark_effect_running(s.g, 0);
    s.compose(kStart + 250);  // sign 0, 15 right: the left band is empty
    EXPECT_EQ(s.at(14, 100), 0u);
    EXPECT_EQ(s.at(15, 100), 0xFF00FF00u);
    EXPECT_EQ(s.at(639, 100), 0xFF00FF00u);
    s.compose(kStart + 750);  // sign 1, 5 left: the right band is empty
    EXPECT_EQ(s.at(0, 100), 0xFF00FF00u);
    EXPECT_EQ(s.at(634, 100), 0xFF00FF00u);
    EXPECT_EQ(s.at(635, 100), 0u);
    s.compose(kStart + 1001);  // stopped: in place again
    EXPECT_EQ(s.at(0, 100), 0xFF00FF00u);
    EXPECT_EQ(s.at(639, 100), 0xFF00FF00u);
}

TEST(LayerMotion, HorizontalShakeOfAWideCanvasShowsColumnsLeftOfTheView) {
    MotionScene s;
    // The colour holds the canvas column, so a screen pixel tells which column was drawn there.
    s.picture(0, 1280, 480, false, [](int x, int) { return 0xFF000000u | uint32_t(x); });
    // The constructor left a 640-wide canvas in use; clearing the flag makes place() start a new
    // one from the 1280-wide picture.
    s.L.in_use = false;
    s.place(0, 0, 0);
    s.L.view_left = 100;
    s.L.view_right = 740;
    set_shake(s.g, 0, {ShakeRequest{20, 1, 1000}, ShakeRequest{}}, MotionStart::kNow, kStart);
    s.compose(kStart + 250);
    EXPECT_EQ(s.at(0, 10), 0xFF000000u | 85u) << "15 columns right: column 85 of the canvas at the left edge";
    EXPECT_EQ(s.at(639, 10), 0xFF000000u | 724u);
    s.compose(kStart + 750);
    EXPECT_EQ(s.at(0, 10), 0xFF000000u | 105u);
    EXPECT_EQ(s.at(634, 10), 0xFF000000u | 739u);
    EXPECT_EQ(s.at(635, 10), 0u) << "sign 1 cuts at the unshaken view's right edge";
}

TEST(LayerMotion, VerticalShakeDisplacesTheRows) {
    MotionScene s;
    // The colour holds the row counted from the top, while the callback's r counts from the
    // bottom.
    s.picture(0, 640, 480, false, [](int, int r) { return 0xFF000000u | uint32_t(479 - r); });
    set_shake(s.g, 0, {ShakeRequest{}, ShakeRequest{20, 1, 1000}}, MotionStart::kNow, kStart);
    s.compose(kStart + 250);  // sign 0: 15 rows up, the bottom band empty
    EXPECT_EQ(s.at(10, 0), 0xFF000000u | 15u);
    EXPECT_EQ(s.at(10, 464), 0xFF000000u | 479u);
    EXPECT_EQ(s.at(10, 465), 0u);
    s.compose(kStart + 750);  // sign 1: 5 rows down, the top band empty
    EXPECT_EQ(s.at(10, 4), 0u);
    EXPECT_EQ(s.at(10, 5), 0xFF000000u | 0u);
    EXPECT_EQ(s.at(10, 479), 0xFF000000u | 474u);
}

TEST(LayerMotion, ThreeDShakeDrawsThroughThe3DPathOnlyWhileItRuns) {
    MotionScene s;
    s.picture(0, 640, 480, false, [](int x, int) { return 0xFF000000u | uint32_t(x); });
    s.L.p3d.interlace = 0;
    set_shake3d(s.g, 0, {ShakeRequest{20, 1, 1000}, ShakeRequest{}, ShakeRequest{}}, MotionStart::kNow, kStart);
    s.compose(kStart + 250);  // x shifted by -15 for the draw
    EXPECT_EQ(s.L.p3d.x, 0) << "the stored position never changes";
    // The picture moves left here, while a 2D shake at the same moment moves it right. Column 630
    // would need picture column 645, past the last one at 639, and stays empty.
    EXPECT_EQ(s.at(0, 200), 0xFF000000u | 15u);
    EXPECT_EQ(s.at(300, 200), 0xFF000000u | 315u);
    EXPECT_EQ(s.at(630, 200), 0u);
    s.compose(kStart + 1001);
    EXPECT_FALSE(s.L.motion.shake3d[0].flags.running);
    // The frame at 1,001 is the one that ends the shake; the pixels are checked on the next frame,
    // when the layer is drawn at rest again.
    s.compose(kStart + 1002);
    EXPECT_EQ(s.at(0, 200), 0xFF000000u | 0u);
    EXPECT_EQ(s.at(639, 200), 0xFF000000u | 639u);
}

}  // namespace
}  // namespace q::test
