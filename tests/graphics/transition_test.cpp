// Transitions on the composed frame: levels, the per-mode rules for both roles,
// the mask phases and the end handling from whichever slot is drawn first.
#include <gtest/gtest.h>

#include "engine/graphics/blend.h"
#include "engine/graphics/draw_modes.h"
#include "engine/graphics/level.h"
#include "graphics_fixture.h"

namespace q::test {
namespace {

// Runs layer transitions against a simulated clock and checks both the composed pixels and the
// state left behind. A test fills a front and a back slot, records a pending transition, commits
// it at kT0 and composes at chosen times; the level routine turns the elapsed time into a level
// that both slots are drawn with. Slots are drawn in index order, so whether the outgoing or the
// incoming picture comes first decides how a transition ends. The early tests check the level
// routine and dither words on their own.
constexpr uint32_t kT0 = 10000;  // tick time of the commit

// Layer 0 shows `out` full-screen in slot `front` and has `in` loaded in the
// other slot; the transition `rec` is committed at kT0.
void start_replace(GfxScene& s, int front, uint32_t out, uint32_t in, const TransitionRecord& rec) {
    // Layer 0 owns slots 0 and 1, so flipping the lowest bit gives the other one.
    int back = front ^ 1;
    s.solid(front, 640, 480, out);
    s.show_front(front);
    s.solid(back, 640, 480, in);
    s.place(back, 0, 0);
    // The transition is only recorded here; the commit starts its clock, so the pending record has
    // to be set first.
    set_pending_transition(s.g, 0, rec, TransitionShape::kReplace);
    commit_layer(s.g, 0, kT0);
}

// Mode 1 has 16 levels and modes 2 and 3 have 256, rounded down: 1499 * 16 / 1600 gives 14 and 500
// * 256 / 1000 gives 128. Late times are held at 15 or 255.
TEST(LevelRoutines, StepsFromElapsedTime) {
    struct Case {
        uint8_t mode;
        uint32_t duration, elapsed, want;
    } cases[] = {
        {1, 1600, 0, 0}, {1, 1600, 1499, 14}, {1, 1600, 1500, 15}, {1, 1600, 99999, 15},
        {2, 1000, 500, 128}, {2, 1000, 999, 255}, {3, 256, 1, 1}, {2, 1000, 5000, 255},
    };
    for (const Case& c : cases) {
        LayerTransition tr;
        tr.active_mode = c.mode;
        tr.duration = c.duration;
        // The clock wraps 256 ms after this start, so an elapsed time of 500 makes the current
        // time 244. Unsigned subtraction still gives 500, where comparing the two times directly
        // would fail.
        tr.start_time = 0xFFFFFF00u;  // elapsed is taken across the clock's wrap
        FrameLevel lv;
        run_level_routine(lv, tr, tr.start_time + c.elapsed);
        EXPECT_EQ(lv.level, c.want) << "mode " << int(c.mode) << " elapsed " << c.elapsed;
    }
}

// The range is 256 + softness = 272, and c = 272 * 500 / 1000 = 136. The edge runs from a = range
// - c = 136 down to b = a - softness = 120, and s = 256 / 16 is the weight for each mask step.
TEST(LevelRoutines, MaskLevelAtTheWorkedNumbers) {
    LayerTransition tr;
    tr.active_mode = 4;
    tr.softness = 16;
    tr.duration = 1000;
    FrameLevel lv;
    run_level_routine(lv, tr, 500);
    EXPECT_EQ(lv.c, 136u);
    EXPECT_EQ(lv.b, 120);
    EXPECT_EQ(lv.a, 136);
    EXPECT_EQ(lv.s, 16u);
    EXPECT_EQ(lv.range, 272u);
    // 272 * 1003 / 1000 rounds down to 272, and one millisecond later the result is 273. A mask
    // transition ends only once c has passed the range, so it outlasts its nominal duration
    // slightly.
    run_level_routine(lv, tr, 1003);
    EXPECT_EQ(lv.c, 272u) << "not past the range yet";
    run_level_routine(lv, tr, 1004);
    EXPECT_EQ(lv.c, 273u);
    // A softness of zero would divide by zero when s is worked out. Taken as 1, it gives s = 256
    // and a range of 257.
    tr.softness = 0;  // taken as 1
    run_level_routine(lv, tr, 500);
    EXPECT_EQ(lv.s, 256u);
    EXPECT_EQ(lv.range, 257u);
}

TEST(Dissolve, LevelZeroShowsTheIncomingOnlyAtThresholdZero) {
    GfxScene s;
    start_replace(s, 0, 0xFFFF0000u, 0xFF0000FFu, GfxScene::record(1, 1600));
    s.compose(kT0);
    for (int row = 0; row < 8; ++row)
        for (int x = 0; x < 8; ++x) {
            // The pattern repeats every 4 x 4 pixels. The offsets 100 and 200 are multiples of 4,
            // so they leave its phase unchanged.
            bool threshold0 = row % 4 == 2 && x % 4 == 0;
            EXPECT_EQ(s.at_row(x + 100, row + 200), threshold0 ? 0xFF0000FFu : 0xFFFF0000u) << x << "," << row;
        }
    EXPECT_EQ(s.g.layers[0].tr.active_mode, 1);
}

// Each bit stands for one cell of the 4 x 4 pattern. Complementary words mean each pixel is drawn
// by exactly one of the two pictures, with no hole and no overlap.
TEST(Dissolve, PatternWordsAreComplementaryAtEveryLevel) {
    for (uint32_t l = 0; l < 16; ++l) {
        EXPECT_EQ(dither_word_outgoing(l) ^ dither_word_incoming(l), 0xFFFFu) << l;
        EXPECT_EQ(dither_word_outgoing(l) & dither_word_incoming(l), 0u) << l;
    }
    EXPECT_EQ(dither_word_outgoing(0), 0xFFFEu);
    EXPECT_EQ(dither_word_incoming(15), 0xFFFFu);
}

// Level 15 starts at 1600 * 15 / 16 = 1500. The incoming picture already covers every pixel there,
// so the transition ends 100 ms before its duration is over.
TEST(Dissolve, SixteenHundredMsReachesLevelFifteenAt1500AndEndsThere) {
    GfxScene s;
    start_replace(s, 1, 0xFFFF0000u, 0xFF0000FFu, GfxScene::record(1, 1600));
    s.compose(kT0 + 1499);
    EXPECT_EQ(s.g.level.level, 14u);
    EXPECT_EQ(s.g.layers[0].tr.active_mode, 1) << "still running";
    s.compose(kT0 + 1500);
    EXPECT_EQ(s.g.level.level, 15u);
    EXPECT_EQ(s.g.layers[0].tr.active_mode, 0) << "ended on the first composition at level 15";
    for (int y : {0, 1, 2, 3, 479})
        for (int x : {0, 1, 2, 3, 639}) EXPECT_EQ(s.at(x, y), 0xFF0000FFu) << "all of the incoming picture";
}

// The outgoing weight is 255 - level and the incoming weight is the level, both out of 256. White
// at 255 gives 255 * 255 / 256 = 254, or 0xFE, rather than full white.
TEST(CrossFade, LevelZeroDrawsTheOutgoingAtWeight255) {
    GfxScene s;
    start_replace(s, 0, 0xFFFFFFFFu, 0xFF000000u, GfxScene::record(2, 1000));
    s.compose(kT0);
    // Outgoing white at 255/256 over the cleared frame, then the black incoming at weight 0.
    EXPECT_EQ(s.at(10, 10), 0x00FEFEFEu);
    s.compose(kT0 + 500);  // level 128
    // The incoming picture is blended over the result of the outgoing one, so the order of the two
    // blends matters.
    EXPECT_EQ(s.at(10, 10), blend(blend(0, 0xFFFFFFFFu, 127), 0xFF000000u, 128));
}

// The outgoing picture fades towards white, so black reaches 128. The incoming one fades from
// white, so black stands at 255 - 128 = 127.
TEST(WhiteFade, BlackPicturesAtLevel128) {
    struct Case {
        const char* name;
        bool outgoing_side;
        uint32_t want;
    } cases[] = {{"outgoing", true, 0x00808080u}, {"incoming", false, 0x007F7F7Fu}};
    for (const Case& c : cases) {
        GfxScene s;
        s.solid(0, 640, 480, 0xFF000000u);
        s.show_front(0);
        if (!c.outgoing_side) {
            s.g.slots[0].shown = false;  // nothing to fade out: only the incoming is drawn
            s.solid(1, 640, 480, 0xFF000000u);
            s.place(1, 0, 0);
        }
        set_pending_transition(s.g, 0, GfxScene::record(3, 1000), TransitionShape::kReplace);
        commit_layer(s.g, 0, kT0);
        s.compose(kT0 + 500);
        ASSERT_EQ(s.g.level.level, 128u);
        EXPECT_EQ(s.at(320, 240), c.want) << c.name;
    }
}

// A mask whose value is the screen column mod 256 (rows alike).
void column_mask(GfxScene& s) {
    LayerTransition& tr = s.g.layers[0].tr;
    tr.mask_plane.reset(new uint8_t[kScreenPixels]);
    // The screen is wider than 256, so the cast repeats the ramp: columns 0, 256 and 512 all hold
    // 0.
    for (int i = 0; i < kScreenPixels; ++i) tr.mask_plane[size_t(i)] = uint8_t(i % kScreenWidth);
    tr.mask_loaded = true;
    tr.softness = 16;
}

// Only one slot is filled in each case, so the frame shows one side of the transition alone. At m
// = 128 both sides are half drawn: (136 - 128) * 16 and (128 - 120) * 16 are both 128.
TEST(MaskTransition, PhasesAtTheWorkedNumbers) {
    struct Case {
        const char* name;
        bool outgoing_side;
    } cases[] = {{"outgoing", true}, {"incoming", false}};
    for (const Case& c : cases) {
        GfxScene s;
        int slot = c.outgoing_side ? 0 : 1;
        s.solid(slot, 640, 480, 0xFFFFFFFFu);
        if (c.outgoing_side) s.show_front(0);
        else s.place(1, 0, 0);
        column_mask(s);
        set_pending_transition(s.g, 0, GfxScene::record(4, 1000, 16), TransitionShape::kReplace);
        commit_layer(s.g, 0, kT0);
        s.compose(kT0 + 500);
        for (int m = 0; m < 256; ++m) {
            uint32_t want;
            if (c.outgoing_side)
                want = m < 120 ? 0xFFFFFFFFu : m < 136 ? blend(0, 0xFFFFFFFFu, uint32_t(136 - m) * 16) : 0u;
            else
                want = m > 136 ? 0xFFFFFFFFu : m > 120 ? blend(0, 0xFFFFFFFFu, uint32_t(m - 120) * 16) : 0u;
            ASSERT_EQ(s.at(m, 7), want) << c.name << " m " << m;
        }
    }
}

TEST(MaskTransition, EndsOnTheFirstFrameFrom1004Ms) {
    GfxScene s;
    start_replace(s, 1, 0xFFFF0000u, 0xFF00FF00u, GfxScene::record(4, 1000, 16));
    column_mask(s);
    s.compose(kT0 + 1003);
    EXPECT_EQ(s.g.layers[0].tr.active_mode, 4);
    s.compose(kT0 + 1004);
    EXPECT_EQ(s.g.layers[0].tr.active_mode, 0);
    EXPECT_EQ(front_slot(s.g, 0), 0) << "the incoming slot 0 was drawn first and flipped the selector";
}

TEST(MaskTransition, AtTheRangeMaskZeroIsBlendedWithFTimesS) {
    GfxScene s;
    s.solid(1, 640, 480, 0xFFFFFFFFu);
    s.place(1, 0, 0);
    column_mask(s);
    // Must follow column_mask, which sets 16. Here s = 256 / 100 rounds down to 2 and the range is
    // 356, equal to the duration, so c grows by one each millisecond.
    s.g.layers[0].tr.softness = 100;  // s = 2: the largest partial weight is 200
    set_pending_transition(s.g, 0, GfxScene::record(4, 356), TransitionShape::kReplace);
    commit_layer(s.g, 0, kT0);
    s.compose(kT0 + 356);  // c = range: A = 0, B = -100
    // Mask 0 is not above A = 0, so it takes the partial weight (0 + 100) * 2 = 200. Mask 1 is
    // above A and is drawn in full.
    EXPECT_EQ(s.at(0, 0), blend(0, 0xFFFFFFFFu, 200));
    EXPECT_EQ(s.at(1, 0), 0xFFFFFFFFu);
}

// The incoming slot 0 is drawn first. It can end the transition, flip the selector and retire slot
// 1 before that slot's turn comes, so one frame settles everything.
TEST(TransitionEnd, FrontInTheSecondSlotEndsInOneFrame) {
    GfxScene s;
    start_replace(s, 1, 0xFFFF0000u, 0xFF0000FFu, GfxScene::record(2, 1000));
    s.compose(kT0 + 1000);
    const Layer& L = s.g.layers[0];
    EXPECT_EQ(L.tr.active_mode, 0);
    EXPECT_EQ(front_slot(s.g, 0), 0);
    EXPECT_FALSE(s.g.slots[1].shown) << "the outgoing picture is retired";
    EXPECT_FALSE(s.g.slots[0].in_transition);
    EXPECT_FALSE(layers_live(s.g, 0, 0));
    EXPECT_EQ(s.at(5, 5), 0x000000FEu) << "the ending frame draws the incoming at level 255";
    s.compose(kT0 + 1100);
    EXPECT_EQ(s.at(5, 5), 0xFF0000FFu) << "then plainly";
}

// The outgoing slot 0 is drawn first here and only hides itself. The selector and the incoming
// slot's in_transition flag stay as they were until prepare_layer settles them, so the layer is
// live but no longer busy.
TEST(TransitionEnd, FrontInTheFirstSlotDefersTheFlipToTheNextCommit) {
    GfxScene s;
    start_replace(s, 0, 0xFFFF0000u, 0xFF0000FFu, GfxScene::record(2, 1000));
    s.compose(kT0 + 1000);
    EXPECT_EQ(s.g.layers[0].tr.active_mode, 0);
    EXPECT_FALSE(s.g.slots[0].shown) << "outgoing drawn first: hidden";
    EXPECT_EQ(front_slot(s.g, 0), 0) << "the selector waits";
    EXPECT_TRUE(s.g.slots[1].in_transition);
    EXPECT_TRUE(layers_live(s.g, 0, 0)) << "kept being recomposed";
    EXPECT_FALSE(layers_busy(s.g, 0, 0)) << "the script may go on to the next commit";
    EXPECT_EQ(s.at(5, 5), 0xFF0000FFu) << "the incoming slot is drawn plainly";
    prepare_layer(s.g, 0);  // the next picture load
    EXPECT_EQ(front_slot(s.g, 0), 1);
    EXPECT_FALSE(s.g.slots[1].in_transition);
    EXPECT_FALSE(layers_live(s.g, 0, 0));
}

// Mode 0 ignores the duration of 500. The commit leaves no active mode, and the outgoing picture
// goes at the first draw even though no time has passed.
TEST(TransitionEnd, CutRetiresTheOutgoingOnItsFirstDraw) {
    GfxScene s;
    start_replace(s, 1, 0xFFFF0000u, 0xFF0000FFu, GfxScene::record(0, 500));
    EXPECT_EQ(s.g.layers[0].tr.active_mode, 0);
    s.compose(kT0);
    EXPECT_FALSE(s.g.slots[1].shown);
    EXPECT_EQ(s.at(5, 5), 0xFF0000FFu);
}

TEST(TransitionShapes, FadeOutSwapKeepsThePictureAsTheBackSlot) {
    GfxScene s;
    s.solid(0, 640, 480, 0xFFFF0000u);
    s.show_front(0);
    set_pending_transition(s.g, 0, GfxScene::record(2, 100), TransitionShape::kFadeOutSwap);
    commit_layer(s.g, 0, kT0);
    s.compose(kT0 + 100);
    EXPECT_EQ(s.g.layers[0].tr.active_mode, 0);
    // The selector now points at the empty slot 1, so the layer draws nothing although slot 0
    // keeps its picture.
    EXPECT_EQ(front_slot(s.g, 0), 1);
    EXPECT_TRUE(s.g.slots[0].shown) << "still loaded";
    EXPECT_FALSE(s.g.slots[0].draw_enable);
    s.compose(kT0 + 200);
    EXPECT_EQ(s.at(3, 3), 0u);
}

// A fade-out involves only the front slot, here the empty slot 0. If the commit set an active mode
// anyway, the layer would stay busy for good.
TEST(TransitionShapes, FadeOutOfAnEmptyFrontStartsNothing) {
    GfxScene s;
    s.solid(1, 640, 480, 0xFFFF0000u);  // loaded in the back slot, not committed
    s.place(1, 0, 0);
    set_pending_transition(s.g, 0, GfxScene::record(2, 100), TransitionShape::kFadeOutClear);
    commit_layer(s.g, 0, kT0);
    EXPECT_EQ(s.g.layers[0].tr.active_mode, 0) << "no slot takes part: nothing would ever end it";
    EXPECT_FALSE(layers_busy(s.g, 0, 0));
}

TEST(TransitionEnd, PreparingALayerMidTransitionKeepsTheIncomingPicture) {
    GfxScene s;
    start_replace(s, 0, 0xFFFF0000u, 0xFF0000FFu, GfxScene::record(2, 1000));
    s.compose(kT0 + 300);
    // Preparing the layer at 300 of 1000 ms ends the transition at once: the incoming slot becomes
    // the front and is drawn opaque from the next frame, and the outgoing slot is freed for
    // loading.
    prepare_layer(s.g, 0);
    EXPECT_EQ(s.g.layers[0].tr.active_mode, 0);
    EXPECT_EQ(front_slot(s.g, 0), 1);
    EXPECT_EQ(s.g.current_slot, 0) << "the next picture goes to the retired slot";
    EXPECT_TRUE(s.g.slots[1].shown);
    EXPECT_TRUE(s.g.slots[1].draw_enable);
    s.compose(kT0 + 400);
    EXPECT_EQ(s.at(0, 0), 0xFF0000FFu);
}

}  // namespace
}  // namespace q::test
