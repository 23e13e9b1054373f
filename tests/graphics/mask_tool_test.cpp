// qtool mask and qtool sysimage: generated wipes change in the right order, grey
// pictures become planes, and the system image is built from its parts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/game_path.h"
#include "common/png_io.h"
#include "engine/graphics/graphics_state.h"
#include "engine/resources/mcg.h"
#include "engine/graphics/mcg_slot.h"
#include "tools/commands.h"
#include "tools/mask_patterns.h"

namespace q::tool {
namespace {

namespace fs = std::filesystem;

// The mask value at top-down screen (x, y).
uint8_t at(const std::vector<uint8_t>& plane, int x, int y) { return plane[size_t(479 - y) * 640 + size_t(x)]; }

// Each wipe is judged by two pixels in top-down coordinates: the one that should change first must
// be near 255, the one that should change last near 0.
TEST(MaskPatterns, WhatChangesFirstHasTheHighValue) {
    struct Case {
        const char* name;
        int first_x, first_y, last_x, last_y;  // changes first, changes last
    } cases[] = {
        {"left-right", 0, 240, 639, 240}, {"right-left", 639, 240, 0, 240}, {"top-bottom", 320, 0, 320, 479},
        {"bottom-top", 320, 479, 320, 0}, {"iris", 320, 240, 0, 0},         {"iris-in", 0, 0, 320, 240},
        {"diagonal", 0, 0, 639, 479},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> plane;
        auto plane_made = make_mask_pattern(c.name, {});
        ASSERT_TRUE(plane_made) << c.name;
        plane = std::move(*plane_made);
        // at() indexes without a bounds check, so a plane of the wrong size has to stop the test
        // here.
        ASSERT_EQ(plane.size(), kPlaneBytes);
        // The margins of 5 leave room for wipes that don't reach the exact end value at the
        // sampled pixel. For the irises, a 640 by 480 screen has no single middle pixel: the true
        // centre lies between columns 319 and 320.
        EXPECT_GE(at(plane, c.first_x, c.first_y), 250) << c.name;
        EXPECT_LE(at(plane, c.last_x, c.last_y), 5) << c.name;
    }
}

TEST(MaskPatterns, BlindsRepeatAndInvertReverses) {
    MaskPatternOptions o;
    o.count = 4;  // bands of 120 rows
    std::vector<uint8_t> plane, inverted;
    auto plane_made = make_mask_pattern("blinds", o);
    ASSERT_TRUE(plane_made);
    plane = std::move(*plane_made);
    // The ramp restarts in each band, so both edges are checked: band 2 starts at row 240 with 255
    // and ends at row 359 with 0.
    for (int band = 0; band < 4; ++band) {
        EXPECT_EQ(at(plane, 10, band * 120), 255) << band;
        EXPECT_EQ(at(plane, 10, band * 120 + 119), 0) << band;
    }
    // The other options stay as they were, so the two planes can differ by the inversion alone.
    o.invert = true;
    auto inverted_made = make_mask_pattern("blinds", o);
    ASSERT_TRUE(inverted_made);
    inverted = std::move(*inverted_made);
    // The step of 997 shares no factor with the row length of 640, so the samples drift across the
    // columns instead of testing the same one in each row.
    for (size_t i = 0; i < plane.size(); i += 997) EXPECT_EQ(inverted[i], 255 - plane[i]);
}

TEST(MaskPatterns, RandomDissolveIsTheSameForTheSameSeed) {
    MaskPatternOptions o;
    o.count = 8;
    std::vector<uint8_t> a, b, c;
    auto a_made = make_mask_pattern("random", o);
    ASSERT_TRUE(a_made);
    a = std::move(*a_made);
    auto b_made = make_mask_pattern("random", o);
    ASSERT_TRUE(b_made);
    b = std::move(*b_made);
    // The seed is the one option that changes, so a difference between a and c must come from it.
    o.seed = 2;
    auto c_made = make_mask_pattern("random", o);
    ASSERT_TRUE(c_made);
    c = std::move(*c_made);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // For this pattern the count is the block size in pixels: with 8, the pixels (0,0) and (7,7)
    // are opposite corners of the same block and share one value.
    EXPECT_EQ(at(a, 0, 0), at(a, 7, 7)) << "blocks of 8 pixels";
    // An unknown name comes back as a failed result, and its message must repeat the name so that
    // the user can see what was mistyped.
    Result<std::vector<uint8_t>> spiral = make_mask_pattern("spiral", {});
    ASSERT_FALSE(spiral);
    EXPECT_NE(spiral.message().find("spiral"), std::string::npos);
}

class ToolFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name and process id keep tests that run in parallel out of each other's files.
        dir = fs::temp_directory_path() /
              ("quelon_masktool_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "_" + std::to_string(::getpid()));
        // Process ids are reused, so a directory left by an earlier run that ended before TearDown
        // is emptied first.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const std::string& n) const { return (dir / n).string(); }
    // The arguments are taken by value because a command receives writable char pointers into
    // these strings, which live until it returns. No null pointer closes argv, so a command has to
    // stop at argc.
    int run(int (*cmd)(int, char**), std::vector<std::string> args) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        return cmd(int(argv.size()), argv.data());
    }
    fs::path dir;
};

TEST_F(ToolFiles, GreyPictureBecomesAMaskPlane) {
    std::vector<uint8_t> rgba(640 * 480 * 4);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            uint8_t* p = &rgba[(size_t(y) * 640 + size_t(x)) * 4];
            // Halving the row keeps the grey within a byte: row 479 gives 239.
            p[0] = p[1] = p[2] = uint8_t(y / 2);
            p[3] = 255;
        }
    ASSERT_TRUE(write_png_rgba(path("grey.png"), 640, 480, rgba.data()));
    ASSERT_EQ(run(cmd_mask, {"mask", "from-png", path("grey.png"), "-o", path("g.msk")}), 0);
    std::vector<uint8_t> file, plane(kPlaneBytes);
    ASSERT_TRUE(read_game_file(path("g.msk"), file));
    ASSERT_TRUE(load_mask_plane(file.data(), file.size(), plane.data()));
    // The PNG is written top-down and the plane is stored bottom-up. Reading 0 at the top and 239
    // at the bottom shows that the conversion flipped the rows.
    EXPECT_EQ(at(plane, 3, 0), 0);
    EXPECT_EQ(at(plane, 3, 479), 239);
    ASSERT_TRUE(write_png_rgba(path("small.png"), 2, 2, rgba.data()));
    EXPECT_EQ(run(cmd_mask, {"mask", "from-png", path("small.png"), "-o", path("s.msk")}), 1) << "not 640x480";
    // Exit code 2 stands for a wrong command line, here an unknown pattern name, while 1 above is
    // for input that was read but can't be used.
    EXPECT_EQ(run(cmd_mask, {"mask", "make", "nope", "-o", path("n.msk")}), 2);
    EXPECT_EQ(run(cmd_mask, {"mask", "--help"}), 0);
}

TEST_F(ToolFiles, SystemImageIsBuiltFromPartsAtTheirPlaces) {
    std::vector<uint8_t> red(4 * 2 * 4), blue(3 * 3 * 4);
    for (size_t i = 0; i < red.size(); i += 4) {
        red[i] = 255;
        red[i + 3] = 255;
    }
    for (size_t i = 0; i < blue.size(); i += 4) {
        blue[i + 2] = 255;
        blue[i + 3] = 128;
    }
    ASSERT_TRUE(write_png_rgba(path("red.png"), 4, 2, red.data()));
    ASSERT_TRUE(write_png_rgba(path("blue.png"), 3, 3, blue.data()));
    // Red covers columns 10-13 of rows 20-21 and blue covers columns 11-13 of rows 21-23, so they
    // overlap in row 21. The order of the arguments decides which one is kept there.
    ASSERT_EQ(run(cmd_sysimage, {"sysimage", "build", "-o", path("S.MCG"), "10,20:" + path("red.png"),
                                 "11,21:" + path("blue.png")}),
              0);
    std::vector<uint8_t> file;
    ASSERT_TRUE(read_game_file(path("S.MCG"), file));
    ImageSlot slot;
    ASSERT_TRUE(load_mcg_into_slot(file.data(), file.size(), slot, SlotLoad::kSystemImage));
    ASSERT_EQ(slot.width, 640u);
    ASSERT_TRUE(slot.has_alpha);
    auto px = [&](int x, int y) { return slot.pixels[size_t(479 - y) * 640 + size_t(x)]; };
    EXPECT_EQ(px(10, 20), 0xFFFF0000u);
    // Blue has alpha 128, so blending would leave some red in this pixel. The exact value shows
    // that the part is copied, alpha included.
    EXPECT_EQ(px(11, 21), 0x800000FFu) << "a later part replaces what is under it";
    EXPECT_EQ(px(13, 23), 0x800000FFu);
    // One column left of the red part nothing was placed, and the pixel stays fully transparent.
    EXPECT_EQ(px(9, 20), 0u);
    // A place without its comma is a usage error and returns 2; a well-formed place whose picture
    // doesn't exist returns 1.
    EXPECT_EQ(run(cmd_sysimage, {"sysimage", "build", "-o", path("T.MCG"), "10:" + path("red.png")}), 2);
    EXPECT_EQ(run(cmd_sysimage, {"sysimage", "build", "-o", path("T.MCG"), "0,0:" + path("none.png")}), 1);
}

}  // namespace
}  // namespace q::tool
