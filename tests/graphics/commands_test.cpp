// The graphics commands run through the VM from assembled scenario source.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/graphics/picture_loaders.h"
#include "engine/script/vm.h"
#include "graphics_fixture.h"
#include "tools/scenario_assembler.h"

namespace q::test {
namespace {

// Each test assembles a few lines of scenario text, dispatches a fixed number of commands and then
// reads the graphics state in `s`. No frame is composed in between, so transitions and load
// requests are seen just as the commands left them.
class Commands : public ::testing::Test {
protected:
    // Some tests also call this by hand inside a loop. It restores the transition records and the
    // tick time but does not rebuild `s`, so layers carry over from one case to the next.
    void SetUp() override {
        GameConfig& c = s.eng.res.config;
        c.transitions[1] = GfxScene::record(1, 400);
        c.transitions[2] = GfxScene::record(2, 500);
        c.transitions[3] = GfxScene::record(3, 600, 0);
        // The number a command gives is the index here, not the mode: number 5 starts a transition
        // of mode 4. It is also the one given a mask name.
        c.transitions[5] = GfxScene::record(4, 800, 32);
        std::memcpy(c.transitions[5].mask.data(), "WIPE", 5);
        // Commits made by commands take this time as the start of their transitions, hence the
        // 5000 in the checks below.
        s.eng.game.tick_time = 5000;
    }
    // Assembles `source` and runs its commands one by one (each a fetch and dispatch).
    void run(const std::string& source, int commands) {
        tool::AsmResult r = tool::assemble_scenario(source, "test.qs", {});
        // The message is evaluated only on failure, so `errors[0]` is not touched while the list
        // is empty.
        ASSERT_TRUE(r.errors.empty()) << r.errors[0];
        s.t.load_main(r.bytes, 2);
        // `commands` must match the number of commands in `source`: with a smaller count the rest
        // are silently left out.
        for (int i = 0; i < commands; ++i) fetch_and_dispatch(s.eng, kMainContext);
        ASSERT_FALSE(s.eng.script.contexts[0].stopped);
    }
    // Layer L with a picture shown in its front slot.
    void shown(int layer, uint32_t colour = 0xFF808080u) {
        // Layer L owns slots 2L and 2L+1, so layer 3 uses slot 6 and layer 140 uses slot 280.
        s.solid(2 * layer, 640, 480, colour);
        s.show_front(2 * layer);
    }
    GfxScene s;
};

TEST_F(Commands, CanvasOfHeight300ShowsRowsZeroTo300) {
    run("    canvas 7, 900, 300\n", 1);
    const Layer& L = s.g.layers[7];
    EXPECT_TRUE(L.in_use);
    EXPECT_EQ(L.view_bottom, 0);
    EXPECT_EQ(L.view_top, 300);
    // The view is cut to the screen width, 640 of the canvas's 900 columns, while the height of
    // 300 fits whole.
    EXPECT_EQ(L.view_right, 640);
    EXPECT_EQ(s.g.current_layer, 7);
    EXPECT_TRUE(s.eng.game.present_bit);
}

TEST_F(Commands, CommitFlagsCommitOnlyTheFlaggedLayers) {
    for (int layer : {0, 1, 2}) {
        shown(layer);
        set_pending_transition(s.g, layer, GfxScene::record(2, 500), TransitionShape::kReplace);
    }
    // A flag's position is its layer number. Layer 1 has the same transition waiting as the
    // others, and its 0 must leave that pending, not drop it.
    run("    commit [1, 0, 1]\n", 1);
    EXPECT_EQ(s.g.layers[0].tr.active_mode, 2);
    EXPECT_EQ(s.g.layers[1].tr.active_mode, 0);
    EXPECT_TRUE(s.g.layers[1].tr.pending);
    EXPECT_EQ(s.g.layers[2].tr.active_mode, 2);
    EXPECT_EQ(s.g.layers[2].tr.start_time, 5000u);
}

TEST_F(Commands, ClearingTouchesOnlyItsRange) {
    struct Case {
        const char* source;
        bool scene_cleared, overlays_cleared;
    } cases[] = {{"    clear_scene_layers\n", true, false},
                 {"    clear_overlay_layers\n", false, true},
                 {"    clear_all_layers\n", true, true}};
    for (const Case& c : cases) {
        SetUp();
        shown(3);
        shown(140);
        // The frame and both saved copies are marked as in use first, because all three commands
        // must invalidate them, whichever range they clear.
        std::fill(s.g.frame.begin(), s.g.frame.end(), 0x12345678u);
        s.g.snapshot_valid = true;
        s.eng.text.render.saved_valid = true;
        run(c.source, 1);
        EXPECT_EQ(s.g.slots[6].shown, c.scene_cleared ? 0u : 1u) << c.source;
        EXPECT_EQ(s.g.layers[3].in_use, c.scene_cleared ? 0u : 1u) << c.source;
        EXPECT_EQ(s.g.slots[280].shown, c.overlays_cleared ? 0u : 1u) << c.source;
        EXPECT_TRUE(s.g.slots[6].buffer.allocated()) << "the pictures stay in their buffers";
        EXPECT_EQ(s.g.frame[1000], 0u);
        EXPECT_FALSE(s.g.snapshot_valid);
        EXPECT_FALSE(s.eng.text.render.saved_valid) << "the message window's saved background";
    }
}

TEST_F(Commands, TheLastPendingTransitionBeforeACommitWins) {
    shown(0);
    // Number 3 replaces number 1 on the layer, so the commit starts mode 3 with 600 ms and nothing
    // of the 400 ms record remains.
    run("    replace_pending 0, 1\n    replace_pending 0, 3\n    commit [1]\n", 3);
    const LayerTransition& tr = s.g.layers[0].tr;
    EXPECT_EQ(tr.active_mode, 3);
    EXPECT_EQ(tr.duration, 600u);
}

TEST_F(Commands, PresentBitOfPendingAndImmediateForms) {
    struct Case {
        const char* source;
        uint32_t before, after;
    } cases[] = {
        {"    replace_pending 0, 2\n", 1, 0}, {"    replace_pending 0, 2\n", 0, 1},
        {"    replace 0, 2\n", 0, 1},         {"    fade_clear_pending 0, 2\n", 1, 0},
        {"    load_picture 0, \"X\", 2\n", 1, 0}, {"    load_picture_now 0, \"X\", 2\n", 0, 1},
        {"    move_view 0, 0, 0\n", 0, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        // Set for each case, since the previous one leaves its own result. The first two rows show
        // the pending form inverting the bit in both directions; the immediate forms start from 0
        // and must leave 1.
        s.eng.game.present_bit = c.before;
        run(c.source, 1);
        EXPECT_EQ(s.eng.game.present_bit, c.after) << c.source;
    }
}

TEST_F(Commands, LoadPicturePreparesTheLayerAndPostsTheLoad) {
    shown(4, 0xFF0000FFu);
    set_pending_transition(s.g, 4, GfxScene::record(2, 500), TransitionShape::kReplace);
    // With no frame composed afterwards, the transition is still active when the command runs,
    // although its 500 ms are over at tick time 5000.
    commit_layer(s.g, 4, 4000);  // a cross-fade still running
    // Escaped twice, for C++ and for the scenario source: the command receives BG\A.
    run("    load_picture_at 4, \"BG\\\\A\", 12, 34, 2\n", 1);
    const LoadRequest& r = s.g.requests[kRequestPicture1];
    EXPECT_TRUE(r.posted);
    EXPECT_TRUE(r.busy);
    EXPECT_EQ(r.layer, 4);
    EXPECT_EQ(r.transition, 2);
    EXPECT_EQ(r.path, picture_path(s.eng.res.paths, "BG\\A"));
    EXPECT_EQ(s.g.layers[4].tr.active_mode, 0) << "the running transition was ended";
    EXPECT_EQ(r.slot, s.g.current_slot);
    EXPECT_EQ(s.g.slots[size_t(r.slot)].base_x, 12u);
    EXPECT_EQ(s.g.slots[size_t(r.slot)].base_y, 34u);
    EXPECT_FALSE(s.g.requests[kRequestCommit1].posted) << "0x61 waits for a commit";
    EXPECT_TRUE(loads_pending(s.g, 0));
}

TEST_F(Commands, ImmediateMaskTransitionStartsWhenItsMaskArrives) {
    shown(0);
    run("    fade_clear 0, 5\n", 1);
    const Layer& L = s.g.layers[0];
    EXPECT_EQ(L.tr.active_mode, 0) << "not before its mask is loaded";
    EXPECT_TRUE(L.tr.start_after_mask);
    EXPECT_TRUE(s.g.requests[kRequestMask1].posted);
    // A new script is loaded but the layer keeps its state, so this transition takes over from the
    // one still waiting for its mask.
    run("    fade_clear 0, 2\n", 1);
    EXPECT_EQ(L.tr.active_mode, 2) << "a transition without a mask starts at once";
    EXPECT_EQ(L.tr.start_time, 5000u);
    EXPECT_TRUE(s.g.slots[0].outgoing);
}

TEST_F(Commands, ScreenWindowAndViewCommands) {
    shown(2);
    run("    set_screen_window 2, 100, 50, 200, 100\n    move_view 2, 0, 0\n", 2);
    const Layer& L = s.g.layers[2];
    EXPECT_TRUE(L.window.enabled);
    // Window rows are counted from the bottom of the screen: a top edge 50 rows down is 480 - 50 =
    // 430.
    EXPECT_EQ(L.window.top_row, 430);
    EXPECT_TRUE(L.tr.recompose);
    run("    remove_screen_window 2\n", 1);
    EXPECT_FALSE(L.window.enabled);
}

TEST_F(Commands, ACommandCutOffByTheEndOfTheScriptChangesNothing) {
    tool::AsmResult r = tool::assemble_scenario("    canvas 9, 800, 600\n", "t.qs", {});
    ASSERT_TRUE(r.errors.empty());
    r.bytes.resize(r.bytes.size() - 3);  // the height operand is cut
    s.t.load_main(r.bytes, 2);
    // Dispatched directly because `run` asserts that the context has not stopped. The layer and
    // width can still be read, so the check on layer 9 shows that the canvas is not declared from
    // a partial set of operands.
    fetch_and_dispatch(s.eng, kMainContext);
    EXPECT_TRUE(s.eng.script.contexts[0].stopped);
    EXPECT_FALSE(s.g.layers[9].in_use);
}

}  // namespace
}  // namespace q::test
