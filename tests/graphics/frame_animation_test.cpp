// Frame animation: loading frames into the block, the step list played once
// and looped, freezing into the slot's own buffer, the stop command and the
// limits of the tables.
#include <gtest/gtest.h>

#include <map>

#include "engine/graphics/frame_animation.h"
#include "graphics_fixture.h"

namespace q::test {
namespace {

// Time at which the animations start. The times in the test tables are offsets from it, in
// milliseconds.
constexpr uint32_t kStart = 5000;

// A raw 32-bit frame file (type 1) of w x h pixels of one value.
std::vector<uint8_t> frame_file(int w, int h, uint32_t value, int ox = 0, int oy = 0, int fw = 0, int fh = 0) {
    // The header is 16 bytes: four of signature and type, then six 16-bit values with the high
    // byte first. Pixels follow with the low byte first, so a 4 x 4 frame takes 16 + 64 = 80
    // bytes.
    std::vector<uint8_t> f = {'M', 'C', 'G', 1};
    // Full frame size, offset, then the size of the stored pixels. A full size of 0 means the same
    // as the stored one; "F2" gives 20, 10, 3, 1, 8, 2.
    for (int v : {fw ? fw : w, fh ? fh : h, ox, oy, w, h}) {
        f.push_back(uint8_t(v >> 8));
        f.push_back(uint8_t(v));
    }
    for (int i = 0; i < w * h; ++i)
        for (int b = 0; b < 4; ++b) f.push_back(uint8_t(value >> (8 * b)));
    return f;
}

// One table shared by the tests. It must be a plain function because `read_fake` has no other way
// to reach the files; each `AnimScene` replaces the whole content, which drops entries added by an
// earlier test.
std::map<std::string, std::vector<uint8_t>>& files() {
    static std::map<std::string, std::vector<uint8_t>> f;
    return f;
}

// Stands in for the disk when passed to `load_frames`. A missing name returns an error that starts
// with the path and leaves `out` as it was.
Status read_fake(const std::string& path, std::vector<uint8_t>& out) {
    auto it = files().find(path);
    if (it == files().end()) return error_at(path, "cannot be read: is missing");
    out = it->second;
    return {};
}

// Layer 0 with three 4 x 4 frames: frame i is filled with kFrame[i].
constexpr uint32_t kFrame[3] = {0x10101010u, 0x20202020u, 0x30303030u};

struct AnimScene : GfxScene {
    // A reference, so the tests see the layer's live state. The base class is built first, so `g`
    // exists when this is bound.
    FrameAnimation& a = g.layers[0].anim;
    AnimScene() {
        files() = {{"F0", frame_file(4, 4, kFrame[0])}, {"F1", frame_file(4, 4, kFrame[1])},
                   {"F2", frame_file(8, 2, kFrame[2], 3, 1, 20, 10)}};
        prepare_layer(g, 0);
        std::string unreadable;
        // The frames are placed at 5, 6; each frame's own offset is added to that.
        Status st = load_frames(g, 0, 5, 6, {"F0", "F1", "F2"}, read_fake, unreadable);
        EXPECT_TRUE(st.ok()) << st.message();
    }
    const ImageSlot& slot() const { return g.slots[size_t(a.slot)]; }
    // A frame has one value throughout, so its first pixel identifies it. 0 means no pixels, as no
    // frame uses that value.
    uint32_t shown_value() const { return slot().pixels ? slot().pixels[0] : 0; }
    void steps(std::initializer_list<FrameStep> list) {
        std::vector<FrameStep> v(list);
        // An empty list is passed on as a count of 0, which is a valid step list.
        ASSERT_TRUE(set_frame_steps(g, 0, v.data(), int(v.size())).ok());
    }
    void advance(uint32_t elapsed) { advance_frame_animation(g, 0, kStart + elapsed); }
};

TEST(FrameAnimation, PlayedOnceShowsEachStepThenFreezesTheLast) {
    AnimScene s;
    // A step is a frame number and the time at which it ends, counted from the start of the pass,
    // not a duration. Frame 2 is shown up to and including 100, frame 0 from 101 to 200, and at
    // 201 the animation ends.
    s.steps({{2, 100}, {0, 200}});
    play_frames_now(s.g, 0, FramePlay::kOnce, kStart);
    const std::tuple<uint32_t, uint32_t, bool> rows[] = {
        {0, kFrame[2], true},   {100, kFrame[2], true}, {101, kFrame[0], true},
        {200, kFrame[0], true}, {201, kFrame[0], false}, {1000, kFrame[0], false}};
    for (auto [elapsed, value, running] : rows) {
        s.advance(elapsed);
        EXPECT_EQ(s.shown_value(), value) << elapsed;
        EXPECT_EQ(s.a.running != 0, running) << elapsed;
    }
    // The frozen frame lives in the slot's own buffer, not in the block.
    const uint8_t* own = s.slot().buffer.data();
    // The pixels begin 16 bytes into the buffer. Being there, they no longer depend on the block
    // of loaded frames.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(s.slot().pixels), own + 16);
    EXPECT_TRUE(s.slot().shown);
    EXPECT_FALSE(s.a.shown);
}

TEST(FrameAnimation, LoopedStartsAgainAfterOnePass) {
    AnimScene s;
    s.steps({{2, 100}, {0, 200}});
    play_frames_now(s.g, 0, FramePlay::kLooped, kStart);
    // The times must ascend, since each wrap moves the start. At 201 the start moves on by 200,
    // leaving 1 ms, so frame 2 is back; 301 is then 101 ms into the second pass and shows frame 0,
    // and 401 wraps again.
    const std::pair<uint32_t, uint32_t> rows[] = {{150, kFrame[0]}, {201, kFrame[2]}, {300, kFrame[2]},
                                                  {301, kFrame[0]}, {401, kFrame[2]}};
    for (auto [elapsed, value] : rows) {
        s.advance(elapsed);
        EXPECT_EQ(s.shown_value(), value) << elapsed;
    }
    EXPECT_EQ(s.a.start_time, kStart + 400) << "each wrap adds one pass of 200 ms";
    EXPECT_TRUE(s.a.running);
}

TEST(FrameAnimation, EachFrameKeepsItsOwnGeometry) {
    AnimScene s;
    s.steps({{2, 100}, {0, 200}});
    play_frames_now(s.g, 0, FramePlay::kOnce, kStart);
    const ImageSlot& f = s.slot();
    EXPECT_EQ(f.width, 8u);
    EXPECT_EQ(f.frame_width, 20u);
    // The layer position 5 plus the 3 columns of the frame's own offset. Frame 0 has no offset, so
    // the picture moves back to 5 when the step changes.
    EXPECT_EQ(f.canvas_x, 5 + 3);
    s.advance(150);
    EXPECT_EQ(s.slot().width, 4u);
    EXPECT_EQ(s.slot().canvas_x, 5);
}

TEST(FrameAnimation, AnEmptyStepListShowsFrameZeroForever) {
    AnimScene s;
    // Without steps there is no end time to pass, so even a play-once animation keeps running.
    s.steps({});
    play_frames_now(s.g, 0, FramePlay::kOnce, kStart);
    for (uint32_t t : {0u, 1000u, 100000u}) {
        s.advance(t);
        EXPECT_EQ(s.shown_value(), kFrame[0]);
        EXPECT_TRUE(s.a.running);
    }
}

TEST(FrameAnimation, StopFreezesTheStepDue) {
    struct Row {
        FramePlay play;
        uint32_t at;
        uint32_t value;
    };
    // Past the end a looped animation freezes step 0, a play-once one its last step.
    const Row rows[] = {{FramePlay::kOnce, 50, kFrame[2]},
                        {FramePlay::kLooped, 150, kFrame[0]},
                        {FramePlay::kLooped, 250, kFrame[2]}};
    for (const Row& r : rows) {
        AnimScene s;
        s.steps({{2, 100}, {0, 200}});
        play_frames_now(s.g, 0, r.play, kStart);
        // No frame is advanced before the stop, so it has to work out the step itself: at 150 it
        // must freeze frame 0, although the start showed frame 2.
        stop_frame_animation(s.g, 0, kStart + r.at);
        EXPECT_FALSE(s.a.running);
        EXPECT_EQ(s.shown_value(), r.value) << r.at;
    }
}

TEST(FrameAnimation, PreparingFreezesPlayOnceAndKeepsALoopRunning) {
    AnimScene once;
    once.steps({{2, 100}, {1, 200}});
    play_frames_now(once.g, 0, FramePlay::kOnce, kStart);
    // No time is passed in, so a play-once animation is frozen on its last step, frame 1, and not
    // on frame 2, which the start had just shown.
    prepare_layer(once.g, 0);
    EXPECT_FALSE(once.a.running);
    EXPECT_EQ(once.shown_value(), kFrame[1]) << "the last step's frame";
    EXPECT_EQ(once.slot().centre_k, 318);

    AnimScene looped;
    looped.steps({{2, 100}, {1, 200}});
    play_frames_now(looped.g, 0, FramePlay::kLooped, kStart);
    prepare_layer(looped.g, 0);
    EXPECT_TRUE(looped.a.running);
}

TEST(FrameAnimation, PendingPlayStartsAtTheCommit) {
    AnimScene s;
    s.steps({{1, 100}});
    // Only noted on the layer here; the time given to the commit becomes the start of the
    // animation.
    set_pending_play(s.g, 0, FramePlay::kLooped);
    EXPECT_FALSE(s.a.running);
    commit_layer(s.g, 0, kStart);
    EXPECT_TRUE(s.a.running);
    EXPECT_TRUE(s.a.looped);
    EXPECT_EQ(s.shown_value(), kFrame[1]);
    EXPECT_TRUE(s.slot().draw_enable) << "a commit without a transition shows the frames as a cut";
}

TEST(FrameAnimation, TablesRefuseWhatTheyCannotHold) {
    AnimScene s;
    std::vector<FrameStep> steps(128);
    Status st = set_frame_steps(s.g, 0, steps.data(), 128);
    EXPECT_FALSE(st.ok());
    EXPECT_NE(st.message().find("at most 127"), std::string::npos) << st.message();
    // One entry fewer is accepted, which pins the limit from both sides.
    EXPECT_TRUE(set_frame_steps(s.g, 0, steps.data(), 127).ok());

    // All the names refer to a file that can be read, so the count is the only reason to refuse
    // them.
    std::vector<std::string> names(129, "F0");
    std::string unreadable;
    st = load_frames(s.g, 0, 0, 0, names, read_fake, unreadable);
    EXPECT_FALSE(st.ok());
    EXPECT_NE(st.message().find("at most 128"), std::string::npos) << st.message();
}

TEST(FrameAnimation, AnUnreadableFrameNamesItsFile) {
    AnimScene s;
    std::string unreadable;
    // The first frame loads, so the reported name must be that of the frame that failed and not
    // simply the first in the list.
    Status st = load_frames(s.g, 0, 0, 0, {"F0", "MISSING"}, read_fake, unreadable);
    EXPECT_FALSE(st.ok());
    EXPECT_EQ(unreadable, "MISSING");
    EXPECT_EQ(st.message(), "MISSING: cannot be read: is missing") << "the reader's reason is kept";
    // This file can be read but is not a picture, so the failure comes from decoding. The file's
    // name is still handed back in the same way.
    files()["NOT_A_PICTURE"] = {1, 2, 3};
    st = load_frames(s.g, 0, 0, 0, {"NOT_A_PICTURE"}, read_fake, unreadable);
    EXPECT_EQ(unreadable, "NOT_A_PICTURE");
    EXPECT_EQ(st.message(), "NOT_A_PICTURE: is not an MCG picture");
}

}  // namespace
}  // namespace q::test
