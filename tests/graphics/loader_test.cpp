// The picture and mask loaders: the request protocol of the idle pass, what a
// load does to its layer, masks reused by name, and failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/resources/mcg.h"
#include "engine/graphics/picture_loaders.h"
#include "engine/graphics/system_image.h"
#include "engine/script/engine_graphics.h"
#include "engine/script/vm.h"
#include "engine/shell/picture_loads.h"
#include "graphics_fixture.h"
#include "tools/mcg_encode.h"
#include "tools/scenario_assembler.h"

namespace q::test {
namespace {

namespace fs = std::filesystem;

// A game folder with MCG/ and MSK/ and an engine whose paths point there.
class Loaders : public ::testing::Test {
protected:
    // The folder name holds the test's name and the process id, so tests running side by side do
    // not share files. Transition records 5 and 6 name the same mask with different softness,
    // which the reuse test needs, and record 7 has softness 0. The five bytes copied for a mask
    // name include its closing zero.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("quelon_loaders_" + std::string(::testing::UnitTest::GetInstance()
                                                                                ->current_test_info()
                                                                                ->name()) +
                                       "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "MCG");
        fs::create_directories(dir / "MSK");
        // The paths are joined as plain strings, so each one has to end in a slash.
        Paths& p = s.eng.res.paths;
        p.base = dir.string() + "/";
        p.mcg = p.base + "MCG/";
        p.msk = p.base + "MSK/";
        // Message boxes are recorded instead of shown, so a failing load can be checked without
        // anyone closing a window.
        s.eng.plat.boxes = &boxes;
        GameConfig& c = s.eng.res.config;
        c.transitions[1] = GfxScene::record(2, 500);
        c.transitions[5] = GfxScene::record(4, 800, 32);
        std::memcpy(c.transitions[5].mask.data(), "WIPE", 5);
        c.transitions[6] = GfxScene::record(4, 800, 8);
        std::memcpy(c.transitions[6].mask.data(), "WIPE", 5);
        c.transitions[7] = GfxScene::record(4, 800, 0);
        std::memcpy(c.transitions[7].mask.data(), "DOTS", 5);
    }
    // googletest runs this after a failed assertion too, so the folder does not stay behind.
    void TearDown() override { fs::remove_all(dir); }

    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before a loader opens it.
    void write(const fs::path& p, const std::vector<uint8_t>& bytes) {
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // A w x h picture of one colour, type 2 (opaque) or 3 (alpha).
    void picture(const std::string& name, int w, int h, uint32_t colour) {
        std::vector<uint32_t> px(size_t(w) * size_t(h), colour);
        std::vector<uint8_t> bytes;
        tool::McgEncodeOptions opt;
        auto bytes_made = tool::encode_mcg({w, h, px.data()}, opt);
        // A failed assertion leaves only this helper; the calling test goes on and then fails on
        // the missing file.
        ASSERT_TRUE(bytes_made);
        bytes = std::move(*bytes_made);
        write(dir / "MCG" / (name + ".mcg"), bytes);
    }
    // The whole plane has one value, so a test can check a mask at whichever index it likes.
    void mask(const std::string& name, uint8_t value) {
        std::vector<uint8_t> plane(kPlaneBytes, value), bytes;
        auto bytes_made = tool::encode_mcg_plane(plane.data(), -1);
        ASSERT_TRUE(bytes_made);
        bytes = std::move(*bytes_made);
        write(dir / "MSK" / (name + ".msk"), bytes);
    }
    // One pass of the idle pass's load step.
    void idle() {
        // Latching comes first and fixes what this pass works on. A request posted while the pass
        // runs, such as the mask that a picture asks for, waits for the next call, so a picture
        // with a new mask takes two.
        latch_load_requests(s.g);
        run_load_requests(s.eng);
    }
    void post(int ctx, int layer, const std::string& name, int transition, bool at_once = false) {
        // Has to come before the post: it chooses the slot that current_slot then names, the one
        // not in front. For a fresh layer that is slot 2 * layer + 1.
        prepare_layer(s.g, layer);
        post_picture_load(s.g, ctx, layer, s.g.current_slot, picture_path(s.eng.res.paths, name), transition, at_once);
    }

    GfxScene s;
    RecordingBoxes boxes;
    fs::path dir;
};

TEST_F(Loaders, APictureArrivesInTheBackSlotOfAFreshLayer) {
    picture("BG", 800, 600, 0xFF336699u);
    s.g.slots[1].base_x = 0;
    post(0, 0, "BG", 1);
    EXPECT_TRUE(loads_pending(s.g, 0));
    idle();
    EXPECT_FALSE(loads_pending(s.g, 0));
    const Layer& L = s.g.layers[0];
    const ImageSlot& B = s.g.slots[1];
    EXPECT_TRUE(L.in_use);
    // The layer had no canvas, so it takes the picture's 800 x 600. The view starts at the top
    // left: rows count from the bottom, so it spans 600 - 480 = 120 up to 600.
    EXPECT_EQ(L.canvas_width, 800u);
    EXPECT_EQ(L.view_bottom, 120);
    EXPECT_EQ(L.view_top, 600);
    EXPECT_EQ(L.view_right, 640);
    EXPECT_TRUE(B.shown);
    EXPECT_FALSE(B.draw_enable) << "not drawn before the commit";
    EXPECT_EQ(B.pixels[0], 0x00336699u) << "an opaque frame type leaves the A bytes unwritten";
    // Record 1 is only noted here, with its mode 2 and 500 ms; the commit is what starts it.
    EXPECT_TRUE(L.tr.pending);
    EXPECT_EQ(L.tr.pending_mode, 2);
    EXPECT_EQ(L.tr.pending_duration, 500u);
    commit_layer(s.g, 0, 2000);
    // The fade started at 2000 and reaches its end in this frame; the next one draws the picture
    // as the steady front.
    s.compose(2000 + 500);  // the cross-fade ends
    s.compose(2000 + 600);
    EXPECT_EQ(s.at(0, 0), 0x00336699u);
}

TEST_F(Loaders, PlacedOnItsCanvasByBasePositionAndFrameOffsets) {
    std::vector<uint32_t> px(20 * 10, 0x80FFFFFFu);
    std::vector<uint8_t> bytes;
    tool::McgEncodeOptions opt;
    // Only a 20 x 10 rectangle is stored out of a 100 x 50 frame, and it sits 7 columns from the
    // left and 5 rows up from the bottom of that frame.
    opt.frame_width = 100;
    opt.frame_height = 50;
    opt.offset_x = 7;
    opt.offset_y = 5;
    auto bytes_made = tool::encode_mcg({20, 10, px.data()}, opt);
    ASSERT_TRUE(bytes_made);
    bytes = std::move(*bytes_made);
    write(dir / "MCG" / "CHR.mcg", bytes);
    declare_canvas(s.g, 3, 640, 480);
    prepare_layer(s.g, 3);
    // The base position belongs to the slot that prepare_layer() has chosen and must be there
    // before the load runs. The post() helper does both steps in one go and leaves no room for
    // this.
    s.g.slots[size_t(s.g.current_slot)].base_x = 30;
    s.g.slots[size_t(s.g.current_slot)].base_y = 40;
    post_picture_load(s.g, 0, 3, s.g.current_slot, picture_path(s.eng.res.paths, "CHR"), 1, false);
    idle();
    const ImageSlot& B = s.g.slots[7];
    EXPECT_EQ(B.width, 20u) << "alpha pictures keep their stored rectangle";
    // Base 30 plus frame offset 7. For the row, the frame's bottom edge is at 480 - 40 - 50 = 390,
    // and the offset of 5 counts up from there to 395.
    EXPECT_EQ(B.canvas_x, 37);
    EXPECT_EQ(B.canvas_row, 480 - 40 - 50 + 5);
}

TEST_F(Loaders, AMaskWipeLoadsItsMaskOnceAndKeepsTheFirstSoftness) {
    picture("A", 640, 480, 0xFF000000u);
    mask("WIPE", 9);
    post(0, 0, "A", 5);
    idle();  // the picture, which posts the mask
    EXPECT_TRUE(loads_pending(s.g, 0));
    idle();  // the mask
    EXPECT_FALSE(loads_pending(s.g, 0));
    // A reference, so the checks after the second load see the layer's state at that time.
    const LayerTransition& tr = s.g.layers[0].tr;
    ASSERT_TRUE(tr.mask_loaded);
    EXPECT_EQ(tr.mask_plane[1234], 9);
    EXPECT_EQ(tr.softness, 32);
    mask("WIPE", 77);  // changed on disk: not read again for the same name
    commit_layer(s.g, 0, 0);
    // Record 6 names the same mask with softness 8. Since the mask is not loaded again, neither
    // the 77 on disk nor the 8 reaches the layer, and one pass is enough.
    post(0, 0, "A", 6);
    idle();
    EXPECT_FALSE(loads_pending(s.g, 0)) << "no mask load for the name the layer holds";
    EXPECT_EQ(tr.mask_plane[1234], 9);
    EXPECT_EQ(tr.softness, 32) << "the softness of the record that loaded the mask";
}

TEST_F(Loaders, SoftnessZeroIsTakenAsOne) {
    picture("A", 16, 16, 0xFF000000u);
    mask("DOTS", 1);
    post(0, 0, "A", 7);
    // The first pass loads the picture and the second its mask; the softness is taken over
    // together with the mask.
    idle();
    idle();
    EXPECT_EQ(s.g.layers[0].tr.softness, 1);
}

TEST_F(Loaders, ACommitWaitsForThePictureAndTheMaskItPosts) {
    picture("A", 640, 480, 0xFF0000FFu);
    mask("WIPE", 200);
    post(0, 0, "A", 5, true);  // 0x62: picture, then a commit
    // The pass is split into its two halves here, so that the commit can be seen latched but not
    // yet carried out.
    latch_load_requests(s.g);
    const LoadRequest& commit = s.g.requests[kRequestCommit1];
    EXPECT_TRUE(commit.active);
    run_load_requests(s.eng);
    EXPECT_TRUE(commit.busy) << "the picture was active: the commit waits";
    EXPECT_EQ(s.g.layers[0].tr.active_mode, 0);
    // A commit goes through only in a pass with no picture or mask active. The picture takes the
    // first pass and the mask this one, so the commit happens in the third.
    idle();
    EXPECT_TRUE(commit.busy) << "the mask was active: still waiting";
    idle();
    EXPECT_FALSE(commit.busy);
    EXPECT_EQ(s.g.layers[0].tr.active_mode, 4);
    EXPECT_TRUE(s.g.slots[1].in_transition);
    EXPECT_FALSE(loads_pending(s.g, 0));
}

TEST_F(Loaders, AnImmediateMaskTransitionStartsWhenItsMaskIsLoaded) {
    picture("A", 640, 480, 0xFF0000FFu);
    post(0, 0, "A", 1);
    idle();
    commit_layer(s.g, 0, 0);
    // The 500 ms transition from the commit at 0 is over by now, which leaves A as a steady front
    // for the script to clear.
    s.compose(1000);  // the dither ends; A is the front
    mask("WIPE", 100);
    tool::AsmResult r = tool::assemble_scenario("    fade_clear 0, 5\n", "t.qs", {});
    ASSERT_TRUE(r.errors.empty());
    s.t.load_main(r.bytes, 2);
    s.eng.game.tick_time = 2000;
    // Runs the single fade_clear instruction. Its mask is not in memory yet, so the instruction
    // posts a load and leaves the layer without an active transition.
    fetch_and_dispatch(s.eng, kMainContext);
    EXPECT_EQ(s.g.layers[0].tr.active_mode, 0);
    EXPECT_TRUE(loads_pending(s.g, 0));
    // Only the clock moves on, while tick_time stays at 2000. A start time of 2100 can therefore
    // come from nothing but the clock at the moment the mask is loaded.
    s.t.clock.now = 2100;
    idle();
    EXPECT_FALSE(loads_pending(s.g, 0));
    EXPECT_EQ(s.g.layers[0].tr.active_mode, 4);
    EXPECT_EQ(s.g.layers[0].tr.start_time, 2100u) << "timed from the mask's arrival";
    EXPECT_EQ(s.g.slots[size_t(front_slot(s.g, 0))].outgoing, 1u);
}

TEST_F(Loaders, BothContextsAreServedInOnePassFirstContextFirst) {
    picture("A", 8, 8, 0xFF112233u);
    picture("B", 8, 8, 0xFF445566u);
    // The second context posts first, and a single pass still has to finish both. Layers 130 and 4
    // load into slots 261 and 9.
    post(1, 130, "B", 1);
    post(0, 4, "A", 1);
    idle();
    EXPECT_FALSE(loads_pending(s.g, 0));
    EXPECT_FALSE(loads_pending(s.g, 1));
    // The top byte is masked off because opaque pictures leave it unwritten.
    EXPECT_EQ(s.g.slots[9].pixels[0] & 0xFFFFFFu, 0x112233u);
    EXPECT_EQ(s.g.slots[261].pixels[0] & 0xFFFFFFu, 0x445566u);
}

TEST_F(Loaders, AMissingOrBrokenPictureEndsTheGameAfterItsMessage) {
    // The frame is 10 x 10, but the stored rectangle starts at column 5 and is 8 wide, so it would
    // end at 13.
    std::vector<uint8_t> broken = {'M', 'C', 'G', 0, 0, 10, 0, 10, 0, 5, 0, 0, 0, 8, 0, 8};  // past the frame
    write(dir / "MCG" / "BAD.mcg", broken);
    struct Case {
        const char* name;
        int ctx;
        const char* loader;
    } cases[] = {{"NONE", 0, "DISP_McgLoad"}, {"BAD", 1, "DISP_McgLoad2nd"}};
    for (const Case& c : cases) {
        // A failure halts the session, so the flags and recorded boxes of the previous case have
        // to be cleared first.
        boxes.shown.clear();
        s.eng.session.halt = false;
        s.eng.session.close_requested = false;
        post(c.ctx, c.ctx ? 200 : 2, c.name, 1);
        idle();
        ASSERT_EQ(boxes.shown.size(), 1u) << c.name;
        std::string want = std::string("ERROR : ") + c.loader + " : " + picture_path(s.eng.res.paths, c.name) + "を読み込めません｡";
        EXPECT_EQ(boxes.shown[0].text, want);
        EXPECT_TRUE(s.eng.session.halt);
        EXPECT_TRUE(s.eng.session.close_requested);
        EXPECT_TRUE(loads_pending(s.g, c.ctx)) << "the context stays held until the window closes";
        idle();
        EXPECT_EQ(boxes.shown.size(), 1u) << "shown once";
    }
}

TEST_F(Loaders, TheGameThreadLoaderLoadsAtOnceWithItsMask) {
    picture("A", 640, 480, 0xFF00FF00u);
    mask("WIPE", 5);
    // This loader works on the current layer and needs neither a posted request nor an idle pass.
    // Layer 256 is filled in slot 2 * 256 + 1 = 513, and the mask is read within the same call.
    s.g.current_layer = 256;
    ASSERT_FALSE(disp_load_mcg(s.g, s.eng.res, picture_path(s.eng.res.paths, "A"), 5).failed());
    EXPECT_TRUE(s.g.slots[513].shown);
    EXPECT_EQ(s.g.layers[256].tr.pending_mode, 4);
    EXPECT_TRUE(s.g.layers[256].tr.mask_loaded);
    EXPECT_EQ(s.g.layers[256].tr.mask_plane[99], 5);
    // The failure comes back as a value holding the loader's name and the path. No box appears and
    // the session is not halted until report_loader_failure() is given that value.
    const LoaderFailure missing = disp_load_mcg(s.g, s.eng.res, picture_path(s.eng.res.paths, "MISSING"), 0);
    ASSERT_TRUE(missing.failed());
    EXPECT_STREQ(missing.loader, "DISP_LoadMcg");
    EXPECT_EQ(missing.path, picture_path(s.eng.res.paths, "MISSING"));
    EXPECT_TRUE(boxes.shown.empty()) << "the engine's side shows it";
    EXPECT_FALSE(report_loader_failure(s.eng, missing));
    EXPECT_TRUE(s.eng.session.halt);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("ERROR : DISP_LoadMcg : "), std::string::npos);
}

TEST_F(Loaders, PicturesBeyondTheSizeLimitAreRefused) {
    // Type 6 claims a 65535 x 65535 frame with no data at all.
    std::vector<uint8_t> huge = {'M', 'C', 'G', 6, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
    write(dir / "MCG" / "HUGE.mcg", huge);
    post(0, 0, "HUGE", 1);
    idle();
    EXPECT_EQ(boxes.shown.size(), 1u);
    // At 4 bytes a pixel this frame would need about 17 GB; the slot must be left without a
    // buffer.
    EXPECT_FALSE(s.g.slots[1].buffer.allocated());
}

// The system image: pieces cut by the layout block, the window box.
TEST_F(Loaders, SystemImagePiecesAndWindowBox) {
    // A 640 x 480 picture whose pixel says where it is: x | top-down y << 12.
    std::vector<uint32_t> px(static_cast<size_t>(kScreenPixels));
    // y is at most 479 and x at most 639, so both fit beside each other below the alpha byte. The
    // loop's r counts from the bottom, hence 479 - r.
    for (int r = 0; r < 480; ++r)
        for (int x = 0; x < 640; ++x) px[size_t(r) * 640 + size_t(x)] = 0xFF000000u | uint32_t(479 - r) << 12 | uint32_t(x);
    std::vector<uint8_t> bytes;
    tool::McgEncodeOptions raw;
    raw.type = 1;
    auto bytes_made = tool::encode_mcg({640, 480, px.data()}, raw);
    ASSERT_TRUE(bytes_made);
    bytes = std::move(*bytes_made);
    // The system image lies in the base folder itself, not in MCG/.
    write(dir / "QUELON34.MCG", bytes);
    GameConfig& c = s.eng.res.config;
    // Offsets are byte positions counted from 1 and each value takes two bytes, so set(5, {70,
    // 332}) fills layout[2] and layout[3].
    auto set = [&](unsigned offset, std::initializer_list<uint16_t> v) {
        for (uint16_t x : v) {
            c.layout[(offset - 1) / 2] = x;
            offset += 2;
        }
    };
    c.text.glyph_size = 10;
    set(5, {70, 332});                    // window origin
    set(9, {50, 360, 108});               // background left, top, height
    set(15, {5, 6, 300, 310});            // frame piece 1 absent (right = left + 1)
    set(23, {40, 10});                    // ... its position still counts for x and height
    set(27, {0, 10, 24, 52});             // frame piece 2
    set(35, {60, 328});
    set(55, {70, 380});                   // text origin
    set(59, {50, 328, 540, 140});         // area 1
    set(67, {40, 80, 24, 44});            // panel piece 5
    set(75, {546, 364});
    set(87, {20});                        // wait-cursor strip bottom
    set(153, {0, 16, 16, 17, 17, 33, 60, 92});
    ASSERT_TRUE(load_system_image(s.g, s.eng.res));
    const SystemImage& si = s.g.system_image;
    EXPECT_FALSE(si.frame1_present);
    EXPECT_FALSE(si.frame[0].present());
    const Piece& f2 = si.frame[1];
    ASSERT_EQ(f2.width, 10);
    ASSERT_EQ(f2.height, 28);
    // The cut is left 0, right 10, top 24, bottom 52, with right and bottom exclusive: 10 wide, 28
    // high. Pieces are stored bottom-up, so row 0 comes from y = 51 and row 27 from y = 24.
    EXPECT_EQ(f2.pixels[0], 0xFF000000u | 51u << 12 | 0u) << "row 0 is the piece's bottom row";
    EXPECT_EQ(f2.pixels[size_t(27) * 10 + 9], 0xFF000000u | 24u << 12 | 9u);
    ASSERT_EQ(si.wait_cursor.width, 80);
    EXPECT_EQ(si.wait_cursor.pixels[0], 0xFF000000u | 19u << 12);
    // One column wide and still present: columns 16 to 17. Right = left + 1 marks a piece as
    // absent for the frame pieces, not for this bar.
    EXPECT_EQ(si.bar_a[1].width, 1);
    EXPECT_EQ(si.bar_a[2].pixels[0], 0xFF000000u | 91u << 12 | 17u);
    EXPECT_EQ(si.box.left, 40) << "frame piece 1's x takes part";
    // Area 1 reaches furthest right, 50 + 540 = 590, just past panel piece 5 at 546 + 40 = 586.
    EXPECT_EQ(si.box.right, 590);
    EXPECT_EQ(si.box.top, 328) << "frame piece 1's y does not";
    EXPECT_EQ(si.box.bottom, 468);
    // The box is 590 - 40 = 550 wide and 468 - 328 = 140 high; the slide values are what the
    // screen has left over, 90 and 340.
    EXPECT_EQ(si.box.slide_x, 640 - 550);
    EXPECT_EQ(si.box.slide_y, 480 - 140);
    // Slot 0 only serves as working space for decoding the image, so it must not count as a shown
    // picture afterwards.
    EXPECT_FALSE(s.g.slots[0].shown);
    EXPECT_TRUE(s.g.slots[0].buffer.allocated()) << "kept for later pictures";
}

TEST_F(Loaders, SystemImageThatCannotBeReadStopsStartUp) {
    // SetUp() writes no system image, so opening the file fails.
    EXPECT_FALSE(load_engine_system_image(s.eng));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "ERROR - QUELON34.MCG");
    // Finding the text at position 0 checks the beginning only; what follows the blank line is
    // left open.
    EXPECT_EQ(boxes.shown[0].text.rfind("ＱＵＥＬＯＮ３４.ＭＣＧの読み込みに失敗しました｡\n\n", 0), 0u);
}

}  // namespace
}  // namespace q::test
