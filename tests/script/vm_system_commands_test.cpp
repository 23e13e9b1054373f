/*
 * Runs single script commands through the dispatcher on a fake-platform engine and checks the
 * state they leave behind: save and skip switches, presentation and snapshot flags, and the
 * buffers the release command frees. Each test builds its own engine, sets the relevant fields by
 * hand, dispatches an opcode in the main context and reads the fields back. No game tick runs in
 * between, so a field changes only through the commands or the test's own assignments.
 */
#include <gtest/gtest.h>

#include "engine/script/vm.h"
#include "engine/session/menu.h"
#include "support/fake_platform.h"

namespace q {
namespace {

// Runs one command given by its opcode (no operands) in the main context.
void run(test::TestEngine& t, uint16_t opcode) {
    // Opcodes are stored high byte first, so 0x112 becomes the bytes 0x01, 0x12. Loading again
    // before each command puts the context back at the start of a two-byte script.
    t.load_main({uint8_t(opcode >> 8), uint8_t(opcode)});
    fetch_and_dispatch(*t.eng, kMainContext);
    // Position 2 shows that just the opcode was consumed. A failed ASSERT here leaves only this
    // helper; the calling test goes on.
    ASSERT_EQ(t.eng->script.contexts[0].position, 2u);
}

TEST(SystemCommands, SaveAndSkipSwitches) {
    test::TestEngine t;
    Engine& e = *t.eng;
    run(t, 0x112);
    EXPECT_FALSE(e.session.save_allowed);
    run(t, 0x111);
    EXPECT_TRUE(e.session.save_allowed);

    // Every flag the forbidding command should clear starts out set, otherwise the checks below
    // would pass without it doing anything.
    e.session.held_skip = true;
    e.session.menu_skip = true;
    e.session.held_rbutton = true;
    e.session.hold_seen = true;
    run(t, 0x121);
    EXPECT_FALSE(e.session.skip_allowed);
    EXPECT_FALSE(e.session.held_skip);
    EXPECT_FALSE(e.session.menu_skip);
    EXPECT_FALSE(e.session.hold_seen) << "the hold in progress is forgotten";
    EXPECT_FALSE(e.session.held_rbutton) << "the button must be pressed again";
    run(t, 0x120);
    EXPECT_TRUE(e.session.skip_allowed);
    EXPECT_FALSE(e.session.held_skip) << "allowing skipping does not start it";
}

// Returns the item's index, or -1 when no item has the id. Callers must check for -1 before
// casting to size_t, because the cast would turn it into a huge index.
int find_item(const Engine& e, int id) {
    for (int i = 0; i < e.session.menu.count; ++i)
        if (e.session.menu.items[size_t(i)].id == id) return i;
    return -1;
}

TEST(SystemCommands, SaveSwitchRefreshesTheSaveAndLoadItems) {
    test::TestEngine t;
    Engine& e = *t.eng;
    init_menu(e.session);
    e.script.flow.choice.open = true;  // a choice allows saving
    int save = find_item(e, kMenuSave), load = find_item(e, kMenuLoad);
    ASSERT_GE(save, 0);
    ASSERT_GE(load, 0);
    run(t, 0x112);
    EXPECT_FALSE(e.session.menu.items[size_t(save)].enabled);
    EXPECT_FALSE(e.session.menu.items[size_t(load)].enabled);
    run(t, 0x111);
    EXPECT_TRUE(e.session.menu.items[size_t(save)].enabled);
    EXPECT_TRUE(e.session.menu.items[size_t(load)].enabled);
    // A pending save request keeps them grey.
    e.game.save_request = true;
    // Saving is already allowed at this point. The command is repeated because it recomputes the
    // items, which setting the request field directly does not do.
    run(t, 0x111);
    EXPECT_FALSE(e.session.menu.items[size_t(save)].enabled);
}

// Each opcode runs with the bit starting at 0 and at 1, because only the second start tells the
// two behaviours apart: from 0 both end at 1, while from 1 a toggle gives 0 and a set gives 1.
TEST(SystemCommands, SwitchesToggleThePresentBitAndPresentationCommandsSetIt) {
    struct Case {
        uint16_t opcode;
        bool sets;
    } cases[] = {
        {0x110, false}, {0x111, false}, {0x112, false}, {0x120, false}, {0x121, false},
        {0x122, true},  {0x123, true},  {0x124, true},  {0x125, false},
    };
    for (const Case& c : cases)
        for (uint32_t before : {0u, 1u}) {
            test::TestEngine t;
            t.eng->game.present_bit = before;
            run(t, c.opcode);
            EXPECT_EQ(t.eng->game.present_bit, c.sets ? 1u : 1u - before) << std::hex << c.opcode;
        }
}

TEST(SystemCommands, PresentationOffAndOn) {
    test::TestEngine t;
    Engine& e = *t.eng;
    // These values are the opposite of what 0x122 leaves, so the checks after 0x123 prove that
    // switching presentation off touches none of them, and those after 0x122 prove a real change.
    e.gfx.full_redraw = false;
    e.gfx.snapshot_valid = true;
    e.text.render.saved_valid = true;
    run(t, 0x123);
    EXPECT_FALSE(e.game.presentation_enable);
    EXPECT_FALSE(e.gfx.full_redraw);
    EXPECT_TRUE(e.gfx.snapshot_valid);
    run(t, 0x122);
    EXPECT_TRUE(e.game.presentation_enable);
    EXPECT_TRUE(e.gfx.full_redraw);
    EXPECT_FALSE(e.gfx.snapshot_valid);
    EXPECT_FALSE(e.text.render.saved_valid) << "the message window's saved background";
}

// 0x124 sets the carry, asks for a full redraw and invalidates the snapshot. 0x125 directly after
// it takes the frame as it stands for the snapshot, so the redraw request is dropped as well.
TEST(SystemCommands, SnapshotRightAfterPresentCarryKeepsTheFrameAndEndsTheCarry) {
    test::TestEngine t;
    Engine& e = *t.eng;
    e.game.present_carry = false;
    e.gfx.snapshot_valid = true;
    e.text.render.saved_valid = true;
    run(t, 0x124);
    EXPECT_FALSE(e.text.render.saved_valid);
    EXPECT_TRUE(e.game.present_carry);
    EXPECT_TRUE(e.gfx.full_redraw);
    EXPECT_FALSE(e.gfx.snapshot_valid);
    // The odd multiplier gives each pixel index its own 32-bit value, so a shifted, partial or
    // skipped copy into the snapshot cannot compare equal.
    for (size_t i = 0; i < e.gfx.frame.size(); ++i) e.gfx.frame[i] = uint32_t(i * 2654435761u);
    run(t, 0x125);
    EXPECT_FALSE(e.game.present_carry);
    EXPECT_FALSE(e.gfx.full_redraw);
    EXPECT_TRUE(e.gfx.snapshot_valid);
    EXPECT_EQ(e.gfx.snapshot, e.gfx.frame);
}

// The release command decides by use: a slot that is not shown loses its buffer, a shown one keeps
// it, and the secondary script's buffer stays as long as its context is active.
TEST(SystemCommands, ReleaseFreesOnlyWhatShowsNothing) {
    test::TestEngine t;
    Engine& e = *t.eng;
    ImageSlot& hidden = e.gfx.slots[4];
    ImageSlot& shown = e.gfx.slots[5];
    ImageSlot& system_hidden = e.gfx.slots[2 * kSystemLayer];
    for (ImageSlot* s : {&hidden, &shown, &system_hidden}) {
        ASSERT_TRUE(s->buffer.reserve(64));
        // The slot's pixel pointer aliases memory owned by its buffer, so a release has to null it
        // too or it would dangle.
        s->pixels = s->buffer.pixels();
    }
    shown.shown = true;
    e.text.choice.plain.resize(40);
    e.text.choice.lit.resize(40);
    e.script.flow.expr.tokens.resize(40);
    e.script.flow.expr.group.resize(40);
    ScriptContext& sec = e.script.contexts[kSecondaryContext];
    // The length is kept beside the buffer, so both are filled here and both must drop to zero
    // once the script is released.
    sec.buffer.assign(100, 0);
    sec.length = 100;
    e.script.contexts[kSecondaryContext].active = true;

    run(t, 0x110);
    EXPECT_FALSE(hidden.buffer.allocated());
    EXPECT_EQ(hidden.buffer.capacity(), 0u);
    EXPECT_EQ(hidden.pixels, nullptr);
    EXPECT_FALSE(system_hidden.buffer.allocated());
    EXPECT_TRUE(shown.buffer.allocated());
    EXPECT_EQ(shown.pixels, shown.buffer.pixels());
    // Capacity is checked instead of size because clearing a vector empties it but keeps its
    // memory.
    EXPECT_EQ(e.text.choice.plain.capacity(), 0u) << "no choice menu is built";
    EXPECT_EQ(e.text.choice.lit.capacity(), 0u);
    EXPECT_EQ(e.script.flow.expr.tokens.capacity(), 0u);
    EXPECT_EQ(e.script.flow.expr.group.capacity(), 0u);
    EXPECT_EQ(sec.buffer.size(), 100u) << "the secondary script runs: kept";

    e.script.contexts[kSecondaryContext].active = false;
    run(t, 0x110);
    EXPECT_EQ(sec.buffer.capacity(), 0u);
    EXPECT_EQ(sec.length, 0u);
    // A later load allocates afresh.
    EXPECT_TRUE(hidden.buffer.reserve(32));
    // The hidden slot held 64 before the release; a capacity of 32 shows a new allocation, not the
    // old block used again.
    EXPECT_EQ(hidden.buffer.capacity(), 32u);
}

TEST(SystemCommands, AfterClearingAllLayersReleaseFreesEverySlotBuffer) {
    test::TestEngine t;
    Engine& e = *t.eng;
    for (int s : {0, 1, 7, 2 * 127 + 1, 2 * 200}) {
        ASSERT_TRUE(e.gfx.slots[size_t(s)].buffer.reserve(256));
        e.gfx.slots[size_t(s)].pixels = e.gfx.slots[size_t(s)].buffer.pixels();
        e.gfx.slots[size_t(s)].shown = true;
    }
    // Two commands share one script, 0x005A and then 0x0110. Calling the helper for the second
    // would load a new script, so the test dispatches both by hand.
    t.load_main({0x00, 0x5A, 0x01, 0x10});
    fetch_and_dispatch(*t.eng, kMainContext);
    // Clearing only hides the slots. Their memory goes with the next command, which now finds
    // nothing shown.
    for (int s : {0, 1, 7, 2 * 127 + 1, 2 * 200}) {
        EXPECT_FALSE(e.gfx.slots[size_t(s)].shown) << s;
        EXPECT_TRUE(e.gfx.slots[size_t(s)].buffer.allocated()) << "the picture stays in its buffer: " << s;
    }
    fetch_and_dispatch(*t.eng, kMainContext);
    for (int s : {0, 1, 7, 2 * 127 + 1, 2 * 200}) EXPECT_FALSE(e.gfx.slots[size_t(s)].buffer.allocated()) << s;
}

TEST(SystemCommands, ReleaseKeepsTheImagesOfABuiltChoiceMenu) {
    test::TestEngine t;
    Engine& e = *t.eng;
    e.text.choice.plain.resize(40);
    e.text.choice.lit.resize(40);
    // This flag alone makes the difference: in the earlier release test it is not set, and the
    // same two vectors are freed.
    e.text.choice.built = true;
    run(t, 0x110);
    EXPECT_EQ(e.text.choice.plain.size(), 40u);
    EXPECT_EQ(e.text.choice.lit.size(), 40u);
}

TEST(SystemCommands, ReleaseKeepsTheSystemMaskWhileItsTransitionRuns) {
    test::TestEngine t;
    Engine& e = *t.eng;
    LayerTransition& tr = e.gfx.layers[kSystemLayer].tr;
    // The mask's bytes stay uninitialised, since the test looks only at whether the plane exists.
    tr.mask_plane.reset(new uint8_t[kScreenPixels]);
    tr.mask_loaded = true;
    // Whether the transition runs is told by the layer's slot, not by the transition object that
    // owns the mask.
    e.gfx.slots[2 * kSystemLayer].in_transition = true;
    run(t, 0x110);
    EXPECT_TRUE(tr.mask_plane);
    e.gfx.slots[2 * kSystemLayer].in_transition = false;
    run(t, 0x110);
    EXPECT_FALSE(tr.mask_plane);
    EXPECT_FALSE(tr.mask_loaded);
}

TEST(SystemCommands, ReleaseFreesIdleAnimationFramesAndSnowBuffersOnly) {
    struct Case {
        const char* what;
        // The first four flags are the state before the release, the three after them what must
        // survive it. In this table the frames stay if the animation is shown or pending, the
        // flake stays if it is loaded, and the mask stays only while the snow system is enabled.
        bool shown, pending, snow_enabled, flake_loaded;
        bool frames_kept, flake_kept, snow_mask_kept;
    } cases[] = {
        {"nothing shows or waits", false, false, false, false, false, false, false},
        {"the animation shows, the snow falls", true, false, true, true, true, true, true},
        {"the animation waits for its commit", false, true, false, false, true, false, false},
        {"a flake is loaded but the system is off", false, false, false, true, false, true, false},
    };
    for (const Case& c : cases) {
        test::TestEngine t;
        Engine& e = *t.eng;
        FrameAnimation& a = e.gfx.layers[41].anim;
        ASSERT_TRUE(a.block.reserve(256));
        a.frame_count = 2;
        a.shown = c.shown;
        a.pending = c.pending;
        SnowSystem& sys = e.gfx.snow.systems[1];
        // The flake's memory is reserved in every case, even where the loaded flag is false, so
        // that there is something to free.
        ASSERT_TRUE(sys.flake.buffer.reserve(64));
        sys.flake.pixels = sys.flake.buffer.pixels();
        sys.flake_loaded = c.flake_loaded;
        sys.enabled = c.snow_enabled;
        sys.tr.mask_plane.reset(new uint8_t[kScreenPixels]);
        sys.tr.mask_loaded = true;
        run(t, 0x110);
        EXPECT_EQ(a.block.allocated(), c.frames_kept) << c.what;
        EXPECT_EQ(sys.flake.buffer.allocated(), c.flake_kept) << c.what;
        // The pointer must follow the buffer: null after a release, still set when the flake is
        // kept.
        EXPECT_EQ(sys.flake.pixels != nullptr, c.flake_kept) << c.what;
        EXPECT_EQ(bool(sys.tr.mask_plane), c.snow_mask_kept) << c.what;
        EXPECT_EQ(sys.tr.mask_loaded, c.snow_mask_kept) << c.what << ": a released mask is loaded again";
    }
}

}  // namespace
}  // namespace q
