// Animated cursor files: what qtool writes reads back pixel for pixel; damaged
// files (cut anywhere, a sequence naming a missing frame, no frames, counts
// that disagree) are refused with the problem named and never read out of
// bounds; the engine falls back to the system arrow and says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../common/temp_dir.h"
#include "engine/resources/ani_cursor.h"
#include "engine/shell/game_cursor.h"
#include "support/fake_platform.h"
#include "tools/ani_writer.h"

namespace q {
namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian, lowest byte first, whatever the byte order of the machine.
void u32(Bytes& o, uint32_t v) {
    for (int i = 0; i < 4; ++i) o.push_back(uint8_t(v >> (8 * i)));
}
void tag(Bytes& o, const char* t) {
    for (int i = 0; i < 4; ++i) o.push_back(uint8_t(t[i]));
}
// The size field holds the length without padding. An odd body gets one zero byte after it, so
// that the next chunk starts at an even offset.
void chunk(Bytes& o, const char* id, const Bytes& body) {
    tag(o, id);
    u32(o, uint32_t(body.size()));
    o.insert(o.end(), body.begin(), body.end());
    if (body.size() & 1) o.push_back(0);
}

// A 2x2 frame: red, transparent / green, half-blue.
tool::AniFrameIn small_frame(uint8_t shade) {
    tool::AniFrameIn f;
    f.width = f.height = 2;
    f.rgba = {255, 0, 0, 255, 0, 0, 0, 0, 0, shade, 0, 255, 0, 0, 255, 128};
    return f;
}

struct AniParts {
    uint32_t header_frames = 2, header_steps = 2, rate = 6, flags = 1;
    std::vector<uint32_t> sequence, rates;
    int frames = 2;
    uint32_t late_header_steps = 0;  // nonzero: a second 'anih' after the tables
};

Bytes ani_from(const AniParts& p) {
    Bytes anih;
    u32(anih, 36);
    u32(anih, p.header_frames);
    u32(anih, p.header_steps);
    for (int i = 0; i < 4; ++i) u32(anih, 0);
    u32(anih, p.rate);
    u32(anih, p.flags);
    Bytes body;
    tag(body, "ACON");
    chunk(body, "anih", anih);
    if (!p.rates.empty()) {
        Bytes r;
        for (uint32_t v : p.rates) u32(r, v);
        chunk(body, "rate", r);
    }
    if (!p.sequence.empty()) {
        Bytes s;
        for (uint32_t v : p.sequence) u32(s, v);
        chunk(body, "seq ", s);
    }
    if (p.late_header_steps) {
        Bytes late = anih;
        for (int i = 0; i < 4; ++i) late[size_t(8 + i)] = uint8_t(p.late_header_steps >> (8 * i));
        chunk(body, "anih", late);
    }
    Bytes fram;
    tag(fram, "fram");
    for (int i = 0; i < p.frames; ++i) chunk(fram, "icon", tool::cursor_image_bytes(small_frame(uint8_t(100 + i)), 1, 0));
    chunk(body, "LIST", fram);
    Bytes file;
    tag(file, "RIFF");
    u32(file, uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

TEST(AniCursor, WhatQtoolWritesReadsBackPixelForPixel) {
    const Bytes file = tool::ani_file_bytes({small_frame(100), small_frame(200)}, 100, 1, 0);
    CursorAnimation a;
    Status read = read_ani_cursor(file.data(), file.size(), a);
    ASSERT_TRUE(read) << read.message();
    ASSERT_EQ(a.frames.size(), 2u);
    ASSERT_EQ(a.steps.size(), 2u);
    const CursorFrame& f = a.frames[1];
    EXPECT_EQ(f.width, 2);
    EXPECT_EQ(f.hot_x, 1);
    EXPECT_EQ(f.hot_y, 0);
    // RGBA bytes come back as 0xAARRGGBB: shade 200 is 0xC8 in the green pixel, and alpha 128 is
    // 0x80 with the blue left at full strength.
    const std::vector<uint32_t> expected = {0xFFFF0000u, 0x00000000u, 0xFF00C800u, 0x800000FFu};
    EXPECT_EQ(f.argb, expected);
    EXPECT_EQ(a.steps[0].frame, 0);
    EXPECT_EQ(a.steps[1].frame, 1);
    EXPECT_EQ(a.steps[1].duration_ms, 100u) << "6 ticks of 1/60 s";
}

// Three steps share two frames through the sequence. Rates are in sixtieths of a second: 3 gives 3
// * 1000 / 60 = 50 ms and 60 gives 1000 ms, while 0 is raised to the shortest step allowed.
TEST(AniCursor, ASequenceAndPerStepRatesChooseTheFrames) {
    AniParts p;
    p.header_steps = 3;
    p.sequence = {1, 0, 1};
    p.rates = {3, 0, 60};
    const Bytes file = ani_from(p);
    CursorAnimation a;
    ASSERT_TRUE(read_ani_cursor(file.data(), file.size(), a));
    ASSERT_EQ(a.steps.size(), 3u);
    EXPECT_EQ(a.steps[0].frame, 1);
    EXPECT_EQ(a.steps[0].duration_ms, 50u);
    EXPECT_EQ(a.steps[1].duration_ms, ani::kMinStepMs) << "a zero rate does not spin";
    EXPECT_EQ(a.steps[2].duration_ms, 1000u);
}

TEST(AniCursor, DamagedFilesAreRefusedWithTheirProblem) {
    struct Case {
        const char* what;
        AniParts parts;
        const char* problem;
    };
    std::vector<Case> cases(8);
    cases[0] = {"a sequence naming a frame that does not exist", {}, "step 1 names frame 5 of 2"};
    cases[0].parts.sequence = {0, 5};
    cases[1] = {"no frames at all", {}, "no frames"};
    cases[1].parts.header_frames = 0;
    cases[1].parts.frames = 0;
    cases[2] = {"the header counts more frames than there are", {}, "names 3 frames, the file holds 2"};
    cases[2].parts.header_frames = 3;
    cases[3] = {"steps beyond the frames without a sequence", {}, "step 2 names frame 2 of 2"};
    cases[3].parts.header_steps = 3;
    cases[4] = {"a rate chunk of the wrong length", {}, "'rate' chunk holds 1 steps, the header 2"};
    cases[4].parts.rates = {6};
    cases[5] = {"raw frames without icon headers", {}, "without icon headers"};
    cases[5].parts.flags = 0;
    // Four frames, so that every step of the raised count would name a frame.
    cases[6] = {"a second header raising the steps after the rates", {}, "'rate' chunk holds 2 steps, the header 4"};
    cases[6].parts.rates = {6, 6};
    cases[7] = {"a second header raising the steps after the sequence", {}, "'seq ' chunk holds 2 steps, the header 4"};
    cases[7].parts.sequence = {1, 0};
    for (Case* c : {&cases[6], &cases[7]}) {
        c->parts.frames = 4;
        c->parts.header_frames = 4;
        c->parts.late_header_steps = 4;
    }
    for (const Case& c : cases) {
        const Bytes file = ani_from(c.parts);
        CursorAnimation a;
        Status read = read_ani_cursor(file.data(), file.size(), a);
        ASSERT_FALSE(read) << c.what;
        EXPECT_NE(read.message().find(c.problem), std::string::npos) << c.what << ": " << read.message();
    }
}

// Every cut of a good file fails cleanly (the sanitizer builds catch a read
// past the end of the copy, which is exactly the cut's size).
TEST(AniCursor, AFileCutAnywhereIsRefusedWithoutReadingPastItsEnd) {
    const Bytes file = tool::ani_file_bytes({small_frame(1), small_frame(2)}, 100, 0, 0);
    for (size_t n = 0; n < file.size(); ++n) {
        Bytes cut(file.begin(), file.begin() + long(n));
        CursorAnimation a;
        Status read = read_ani_cursor(cut.data(), cut.size(), a);
        EXPECT_FALSE(read) << "cut at " << n;
        EXPECT_FALSE(read.message().empty()) << n;
        // Shorter cuts end inside the 12 bytes of RIFF tag, size and form type.
        if (n < 12) continue;
        // The same cut with a RIFF size that agrees: a chunk inside is cut instead.
        const uint32_t riff = uint32_t(n - 8);
        // With the size put right, the outer length check no longer refuses the file, and the
        // chunk checks have to. A cut of 20 bytes gets the size 12.
        for (int i = 0; i < 4; ++i) cut[size_t(4 + i)] = uint8_t(riff >> (8 * i));
        read = read_ani_cursor(cut.data(), cut.size(), a);
        EXPECT_FALSE(read) << "cut at " << n << " with its RIFF size";
    }
}

// An 8-bit cursor image: the palette gives the colours, the mask the holes.
TEST(AniCursor, PaletteImagesTakeTheirColoursAndTheMask) {
    Bytes img;
    auto u16 = [&](uint32_t v) { img.push_back(uint8_t(v)), img.push_back(uint8_t(v >> 8)); };
    auto w32 = [&](uint32_t v) { u32(img, v); };
    u16(0), u16(2), u16(1);                       // cursor directory, one image
    img.insert(img.end(), {2, 1, 0, 0});
    u16(0), u16(0);                               // hot spot
    // 40 + 8 + 4 + 4 = 56 bytes. The image starts at offset 22, after the 6-byte directory and its
    // one 16-byte entry.
    const uint32_t bytes = 40 + 2 * 4 + 4 * 1 + 4 * 1;  // header, 2 colours, 1 row of 2 px (padded), mask row
    w32(bytes), w32(22);
    // The height of 2 covers the colour row and the mask row together, so the picture is 2x1.
    w32(40), w32(2), w32(2), u16(1), u16(8);
    // The fifth field is the number of colours used; it makes the palette 2 entries long instead
    // of the 256 that 8 bits allow.
    for (int i = 0; i < 6; ++i) w32(i == 4 ? 2 : 0);  // 2 colours used
    img.insert(img.end(), {0x00, 0x00, 0xFF, 0, 0xFF, 0x00, 0x00, 0});  // red, blue (BGR0)
    img.insert(img.end(), {1, 0, 0, 0});                              // pixels: blue, red
    // 0x40 is binary 01000000: the top bit belongs to the first pixel, the next to the second.
    img.insert(img.end(), {0x40, 0, 0, 0});                           // the second pixel is a hole
    CursorFrame f;
    Status read = read_icon_image(img.data(), img.size(), f);
    ASSERT_TRUE(read) << read.message();
    ASSERT_EQ(f.argb.size(), 2u);
    // Index 1 is blue and comes out opaque, although the fourth byte of its palette entry is 0.
    EXPECT_EQ(f.argb[0], 0xFF0000FFu);
    // The masked pixel loses its red as well as its alpha.
    EXPECT_EQ(f.argb[1], 0x00000000u);
}

// Points the engine's cursor path at an empty temporary directory. load() returns what the loader
// wrote to stderr, so a test can check the message along with the engine's state.
struct GameCursor : ::testing::Test {
    test::TestEngine t;
    test::TempDir dir;
    void SetUp() override { t.eng->res.paths.cur = dir.path(); }
    void write(const Bytes& b) { dir.write("QUELON32.ANI", std::string(b.begin(), b.end())); }
    std::string load() {
        testing::internal::CaptureStderr();
        load_game_cursor(*t.eng);
        return testing::internal::GetCapturedStderr();
    }
};

// The first load runs before anything is written, so it meets the missing file; the second meets
// the damaged one. Neither may leave frames behind.
TEST_F(GameCursor, AMissingOrDamagedFileLeavesTheArrowAndSaysWhich) {
    EXPECT_NE(load().find("QUELON32.ANI: not found; the system arrow is the cursor"), std::string::npos);
    EXPECT_EQ(t.eng->shell.cursor_frames, 0u);
    AniParts bad;
    bad.sequence = {0, 9};
    write(ani_from(bad));
    const std::string said = load();
    EXPECT_NE(said.find("QUELON32.ANI: damaged (step 1 names frame 9 of 2)"), std::string::npos) << said;
    EXPECT_EQ(t.eng->shell.cursor_frames, 0u);
}

// Success is silent, and the writer gives each frame one step, hence three of both.
TEST_F(GameCursor, AGoodFileIsTheCursor) {
    write(tool::ani_file_bytes({small_frame(1), small_frame(2), small_frame(3)}, 150, 0, 0));
    EXPECT_EQ(load(), "");
    EXPECT_EQ(t.eng->shell.cursor_frames, 3u);
    EXPECT_EQ(t.eng->shell.cursor_steps, 3u);
}

}  // namespace
}  // namespace q
