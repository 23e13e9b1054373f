// qtool mcg: encoding then decoding gives the picture back, for every encoding.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/png_io.h"
#include "engine/resources/mcg.h"
#include "tools/commands.h"
#include "tools/mcg_encode.h"
#include "tools/mcg_png.h"

namespace q::tool {
namespace {

namespace fs = std::filesystem;

// RGBA, rows top-down: a flat background with a noisy band, so run-length and
// literal stretches both occur; `alpha` adds transparent, soft and opaque parts.
std::vector<uint8_t> test_rgba(int w, int h, bool alpha, uint32_t seed) {
    // A generator seeded by the caller makes the same noise on every run, so a failure can be
    // repeated.
    std::mt19937 rng(seed);
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            // With a height of 23 the noise fills rows 7 to 14, with flat rows above and below it.
            bool band = y >= h / 3 && y < 2 * h / 3;
            p[0] = band ? uint8_t(rng()) : 200;
            p[1] = band ? uint8_t(rng()) : uint8_t(x * 3);
            p[2] = band ? uint8_t(rng()) : 40;
            p[3] = 255;
            // With a width of 37, columns 0-8 get alpha 0, columns 9-17 rise from 62 to 117, and
            // the rest are 255. The transparent pixels keep their colours, so a round trip also
            // has to preserve colour that can't be seen.
            if (alpha) p[3] = x < w / 4 ? 0 : x < w / 2 ? uint8_t(x * 255 / w) : 255;
        }
    return px;
}

class McgTool : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("qtool_mcg_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }

    // The strings in args own the storage that argv points into, and the command may write to it.
    // As no null pointer ends the list, argc is the only limit.
    int run(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        return cmd_mcg(int(argv.size()), argv.data());
    }
    // Reads just the 16 header bytes, so a test can check the stored sizes and offsets without
    // decoding the picture.
    McgHeader header_of(const std::string& p) {
        McgHeader h;
        std::vector<uint8_t> bytes;
        FILE* f = std::fopen(p.c_str(), "rb");
        if (f) {
            uint8_t buf[16];
            size_t n = std::fread(buf, 1, 16, f);
            std::fclose(f);
            parse_mcg_header(buf, n, h);
        }
        return h;
    }
    fs::path dir;
};

// Both directions go through the command line and real files, so option parsing and PNG conversion
// are covered along with the encoding. Types 0 and 2 are tried only with the opaque picture.
TEST_F(McgTool, EncodeThenDecodeGivesThePngBackForEveryEncoding) {
    struct Case {
        const char* name;
        bool alpha;
        const char* type;  // "" for the automatic choice
    } cases[] = {
        {"opaque, type 0", false, "0"}, {"opaque, type 1", false, "1"}, {"opaque, type 2", false, "2"},
        {"opaque, type 3", false, "3"}, {"opaque, automatic", false, ""}, {"alpha, type 1", true, "1"},
        {"alpha, type 3", true, "3"},   {"alpha, automatic", true, ""},
    };
    const int w = 37, h = 23;  // odd sizes: runs cross rows
    for (const Case& c : cases) {
        std::vector<uint8_t> rgba = test_rgba(w, h, c.alpha, 7);
        ASSERT_TRUE(write_png_rgba(path("in.png"), w, h, rgba.data()));
        std::vector<std::string> enc = {"mcg", "encode", path("in.png"), "-o", path("p.mcg")};
        // Without --type the encoder picks the kind itself, which is what the two automatic cases
        // exercise.
        if (*c.type) enc.insert(enc.end(), {"--type", c.type});
        ASSERT_EQ(run(enc), 0) << c.name;
        ASSERT_EQ(run({"mcg", "decode", path("p.mcg"), "-o", path("out.png")}), 0) << c.name;
        int ow = 0, oh = 0;
        std::vector<uint8_t> back;
        ASSERT_TRUE(read_png_rgba(path("out.png"), ow, oh, back));
        ASSERT_EQ(ow, w);
        ASSERT_EQ(oh, h);
        // Comparing to a bool keeps a failure short: it prints the case name instead of two
        // vectors of 3404 bytes.
        EXPECT_TRUE(back == rgba) << c.name;
    }
}

// Flat pixels favour the run-length kinds and noise favours the raw ones; alpha below 255 rules
// out the kinds that would lose it.
TEST_F(McgTool, AutomaticChoiceIsTheSmallestThatKeepsAlpha) {
    struct Case {
        const char* name;
        bool alpha;
        bool flat;
        int want;
    } cases[] = {
        {"flat opaque", false, true, kMcgRunPlanes},
        {"noisy opaque", false, false, kMcgRawPlanes},
        {"flat with alpha", true, true, kMcgRunPlanesAlpha},
        {"noisy with alpha", true, false, kMcgRawPixels},
    };
    std::mt19937 rng(3);
    for (const Case& c : cases) {
        std::vector<uint32_t> px(64 * 16);
        for (uint32_t& p : px) {
            p = c.flat ? 0x00406080u : rng() & 0x00FFFFFFu;
            // The noisy alpha keeps its top bit clear, so it stays between 0 and 127 and no pixel
            // is opaque by chance. In the opaque cases every pixel gets 255.
            p |= c.alpha ? (c.flat ? 0x80000000u : (rng() & 0x7F000000u)) : 0xFF000000u;
        }
        EXPECT_EQ(choose_mcg_type({64, 16, px.data()}), c.want) << c.name;
    }
    // A picture in which every pixel is zero has nothing to store, so the choice is the kind that
    // holds only a frame.
    std::vector<uint32_t> zero(16, 0);
    EXPECT_EQ(choose_mcg_type({4, 4, zero.data()}), kMcgEmptyFrame);
}

TEST_F(McgTool, CropStoresOnlyTheVisiblePartAndDecodesBackInItsFrame) {
    const int w = 20, h = 10;
    // Everything outside the rectangle is zero in colour as well as alpha, so cropping loses
    // nothing and the final comparison can be exact.
    std::vector<uint8_t> rgba(size_t(w) * h * 4, 0);
    for (int y = 2; y < 5; ++y)  // top-down rows 2-4, columns 6-13
        for (int x = 6; x < 14; ++x) {
            uint8_t* p = &rgba[(size_t(y) * w + size_t(x)) * 4];
            // Red and alpha vary by column and green by row, so a rectangle put back one pixel off
            // can't match.
            p[0] = uint8_t(x * 10);
            p[1] = uint8_t(y * 20);
            p[2] = 9;
            p[3] = uint8_t(100 + x);
        }
    ASSERT_TRUE(write_png_rgba(path("in.png"), w, h, rgba.data()));
    ASSERT_EQ(run({"mcg", "encode", path("in.png"), "-o", path("c.mcg"), "--crop"}), 0);
    McgHeader hd = header_of(path("c.mcg"));
    EXPECT_EQ(hd.frame_width, w);
    EXPECT_EQ(hd.frame_height, h);
    // Columns 6 to 13 make a width of 8, and rows 2 to 4 make a height of 3.
    EXPECT_EQ(hd.width, 8);
    EXPECT_EQ(hd.height, 3);
    EXPECT_EQ(hd.offset_x, 6);
    EXPECT_EQ(hd.offset_y, 5) << "rows from the frame's bottom: 10 - 5";
    // With --frame the stored rectangle is put back at its offset in the full 20 x 10 frame, which
    // the comparison with the uncropped source needs.
    ASSERT_EQ(run({"mcg", "decode", path("c.mcg"), "-o", path("f.png"), "--frame"}), 0);
    int ow, oh;
    std::vector<uint8_t> back;
    ASSERT_TRUE(read_png_rgba(path("f.png"), ow, oh, back));
    EXPECT_TRUE(back == rgba);
}

TEST_F(McgTool, MarkerIsTheLeastFrequentByteAndLiteralMarkersBecomeRuns) {
    // Counts are taken over both planes together: 0 occurs four times, 1 twice, 7 not at all, and
    // every other value once.
    std::vector<uint8_t> a(256), b = {0, 0, 1};
    for (int i = 0; i < 256; ++i) a[size_t(i)] = uint8_t(i);
    a[7] = 0;  // 7 now never occurs
    EXPECT_EQ(least_frequent_byte({&a, &b}), 7);
    std::vector<uint8_t> out;
    // A run is written as marker, count, value. The five 7s become 7, 5, 7, while the three 9s
    // stay literal because a run would also take three bytes. The last 7 becomes 7, 1, 7: left
    // alone, it would be read as the start of a run.
    const uint8_t v[] = {5, 7, 7, 7, 7, 7, 9, 9, 9, 7};
    append_run_plane(v, sizeof v, 7, out);
    EXPECT_EQ(out, (std::vector<uint8_t>{5, 7, 5, 7, 9, 9, 9, 7, 1, 7}));
}

TEST_F(McgTool, MasksDecodeAsGrey) {
    std::vector<uint8_t> plane(kPlaneBytes);
    // The row number wraps at 256, so row 200 holds 200 and row 256 holds 0 again.
    for (size_t i = 0; i < plane.size(); ++i) plane[i] = uint8_t(i / 640);  // by bottom-up row
    for (int type : {4, 5}) {
        std::vector<uint8_t> bytes;
        auto bytes_made = encode_mcg_plane(plane.data(), type);
        ASSERT_TRUE(bytes_made);
        bytes = std::move(*bytes_made);
        // This layout keeps the rows bottom-up as stored, so the index 640 * 200 + 5 below means
        // row 200 from the bottom. Its mask value 200 is 0xC8, repeated in red, green and blue
        // with full alpha.
        Result<DecodedMcg> decoded = decode_mcg_file(bytes, DecodeLayout::kAsLoaded);
        ASSERT_TRUE(decoded) << decoded.message();
        const BottomUpImage& img = decoded->image;
        EXPECT_EQ(decoded->header.type, type);
        ASSERT_EQ(img.pixels.size(), kPlaneBytes);
        EXPECT_EQ(img.pixels[0], 0xFF000000u);
        EXPECT_EQ(img.pixels[640 * 200 + 5], 0xFFC8C8C8u);
    }
}

TEST_F(McgTool, BadInputNamesTheFileAndFails) {
    // The header promises a 4 x 4 picture, but only three bytes of data follow it.
    std::vector<uint8_t> truncated = {'M', 'C', 'G', 2, 0, 4, 0, 4, 0, 0, 0, 0, 0, 4, 0, 4, 0xA5, 1, 2};
    FILE* f = std::fopen(path("bad.mcg").c_str(), "wb");
    std::fwrite(truncated.data(), 1, truncated.size(), f);
    std::fclose(f);
    EXPECT_EQ(run({"mcg", "decode", path("bad.mcg"), "-o", path("x.png")}), 1);
    // A failed decode must not leave an output file that could pass for a result.
    EXPECT_FALSE(fs::exists(path("x.png")));
    EXPECT_EQ(run({"mcg", "decode", path("missing.mcg"), "-o", path("x.png")}), 1);
    EXPECT_EQ(run({"mcg", "encode", path("missing.png"), "-o", path("x.mcg")}), 1);
    // A missing operand is a usage error and returns 2, unlike the unreadable files above, which
    // return 1.
    EXPECT_EQ(run({"mcg", "encode"}), 2);
    EXPECT_EQ(run({"mcg", "--help"}), 0);
}

}  // namespace
}  // namespace q::tool
