// The MCG decoder: run-length planes, frame placement, empty frames and bounds.
#include <gtest/gtest.h>

#include <vector>

#include "engine/resources/mcg.h"

namespace q {
namespace {

// A run-length stream opens with one byte that names its marker. After that, marker, count, value
// stands for count copies of the value, and other bytes are literals: M, then M, 4, 2, 3 gives 2,
// 2, 2, 2, 3.
constexpr uint8_t M = 0xA5;  // the marker of the hand-made streams below

// Decodes a frame-type picture (0 or 2) of w x h placed at (ox, oy) in a frame
// of fw x fh pixels that starts filled with `fill`.
struct FrameDecode {
    // One 32-bit value per frame pixel, row after row, with alpha in the top byte, then red, green
    // and blue in the lowest.
    std::vector<uint32_t> frame;
    McgDecodeStatus status;
};

// With `by_planes` the decoder gets work space and takes its plane-by-plane
// path; both paths must give the same pixels.
FrameDecode decode_frame(uint8_t type, const std::vector<uint8_t>& data, uint32_t w, uint32_t h, uint32_t fw,
                         uint32_t fh, uint32_t ox = 0, uint32_t oy = 0, uint32_t fill = 0x11223344u,
                         bool by_planes = false) {
    FrameDecode r;
    // Work space is four bytes per picture pixel. Without by_planes the vector stays empty, and
    // the scratch_size of 0 keeps the decoder on its other path.
    std::vector<uint8_t> scratch(by_planes ? size_t(w) * h * 4 : 0);
    r.frame.assign(size_t(fw) * fh, fill);
    McgDecodeContext c;
    c.source = data.data();
    c.source_size = data.size();
    c.dest = reinterpret_cast<uint8_t*>(r.frame.data());
    c.dest_size = r.frame.size() * 4;
    c.type = type;
    // Row length and x offset are given in bytes, four to a pixel, while y_offset counts rows and
    // picture_width counts pixels. Mixing the units would shift the rectangle.
    c.frame_row_bytes = fw * 4;
    c.x_offset_bytes = ox * 4;
    c.y_offset = oy;
    c.picture_width = w;
    c.scratch = scratch.data();
    c.scratch_size = scratch.size();
    // The three sizes are picture pixels, picture bytes and frame bytes. An empty frame clears by
    // the last one, so a 4 x 3 frame passes 48 even when the picture itself is 0 x 0.
    r.status = decode_mcg(c, w * h, w * h * 4, fw * fh * 4);
    return r;
}

// Green and red planes of n pixels that are all zero, as one run each.
std::vector<uint8_t> zero_plane(uint8_t n) { return {M, n, 0}; }

// Joins the pieces without separators, so each plane must supply exactly as many values as the
// picture has pixels, or the next plane is read from the wrong byte.
std::vector<uint8_t> cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Each form expands to the same six bytes of 0x10, so one expected pixel serves them all. The
// count-0 run still takes up three bytes of the stream; its 0x77 must not show up in a pixel.
TEST(McgRunPlanes, BluePlaneForms) {
    struct Case {
        const char* name;
        std::vector<uint8_t> blue;
    } cases[] = {
        {"one run of six", {M, 6, 0x10}},
        {"run of four, two literals", {M, 4, 0x10, 0x10, 0x10}},
        {"literals then a run crossing the row end", {0x10, 0x10, M, 4, 0x10}},
        {"a count-0 run emits nothing", {M, 0, 0x77, M, 6, 0x10}},
    };
    for (bool by_planes : {false, true})
        for (const Case& c : cases) {
            // The lone M at the front names the marker once for the whole stream; the planes then
            // follow in the order blue, green, red.
            auto data = cat({{M}, c.blue, zero_plane(6), zero_plane(6)});
            FrameDecode r = decode_frame(kMcgRunPlanes, data, 3, 2, 3, 2, 0, 0, 0x11223344u, by_planes);
            ASSERT_EQ(r.status, McgDecodeStatus::kComplete) << c.name;
            // The fill 0x11223344 keeps only its top byte 0x11: red 0x22 and green 0x33 become 0,
            // and blue 0x44 becomes 0x10.
            for (uint32_t p : r.frame) EXPECT_EQ(p, 0x11000010u) << c.name << ": alpha kept, blue 0x10";
        }
}

TEST(McgRunPlanes, RunsCrossRowsAndPlanesStartAtTheNextByte) {
    // Blue: 1, then a run of 4 x 2 that ends in the middle of row 1, then 3.
    // Green: literals. Red: a literal marker written as M, 1, M.
    auto data = cat({{M, 1, M, 4, 2, 3}, {4, 5, 6, 7, 8, 9}, {M, 1, M, M, 5, 0}});
    // Blue expands to 1, 2, 2, 2, 2, 3 and red to 0xA5 followed by five zeros. Pixel 0 is thus red
    // 0xA5, green 4, blue 1, and pixel 5 is red 0, green 9, blue 3.
    const uint32_t want[6] = {0xA50401u, 0x000502u, 0x000602u, 0x000702u, 0x000802u, 0x000903u};
    for (bool by_planes : {false, true}) {
        FrameDecode r = decode_frame(kMcgRunPlanes, data, 3, 2, 3, 2, 0, 0, 0, by_planes);
        ASSERT_EQ(r.status, McgDecodeStatus::kComplete);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(r.frame[size_t(i)], want[i]) << "pixel " << i << " " << by_planes;
    }
}

TEST(McgRunPlanes, RunPastThePlaneEndIsCutThere) {
    // The blue run claims 9 values for a plane of 6; green must start right after it.
    auto data = cat({{M}, {M, 9, 0x10}, {1, 2, 3, 4, 5, 6}, zero_plane(6)});
    for (bool by_planes : {false, true}) {
        FrameDecode r = decode_frame(kMcgRunPlanes, data, 3, 2, 3, 2, 0, 0, 0, by_planes);
        ASSERT_EQ(r.status, McgDecodeStatus::kComplete);
        // The three surplus blue values are dropped. Were they carried over, the first three green
        // values would be 0x10 instead of 1, 2, 3.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(r.frame[size_t(i)], 0x10u | uint32_t(i + 1) << 8) << by_planes;
    }
}

TEST(McgRawPlanes, PlacedInsideTheFrameLeavingTheRestAsItWas) {
    const uint32_t w = 100, h = 5, ox = 20, oy = 10;
    std::vector<uint8_t> data;
    // Raw planes have no marker byte: 500 blue bytes, then 500 green, then 500 red. The bases 0,
    // 0x40 and 0x80 tell the planes apart, and since 100 is not a multiple of 7 the pattern shifts
    // from row to row, which exposes a misplaced row.
    for (int k = 0; k < 3; ++k)
        for (uint32_t i = 0; i < w * h; ++i) data.push_back(uint8_t(k * 0x40 + i % 7));
    FrameDecode r = decode_frame(kMcgRawPlanes, data, w, h, 640, 480, ox, oy);
    ASSERT_EQ(r.status, McgDecodeStatus::kComplete);
    for (uint32_t y = 0; y < 480; ++y)
        for (uint32_t x = 0; x < 640; ++x) {
            uint32_t got = r.frame[size_t(y) * 640 + x];
            bool inside = y >= oy && y < oy + h && x >= ox && x < ox + w;
            if (!inside) {
                ASSERT_EQ(got, 0x11223344u) << x << "," << y;
                continue;
            }
            // Back from frame to picture position: frame pixel (21, 11) is picture index 101, and
            // 101 % 7 is 3, so the pixel must be 0x11834303.
            uint32_t i = (y - oy) * w + (x - ox);
            uint32_t v = i % 7;
            ASSERT_EQ(got, 0x11000000u | (0x80 + v) << 16 | (0x40 + v) << 8 | v) << x << "," << y;
        }
}

TEST(McgEmptyFrame, TypesSixAndSevenClearWhateverFollows) {
    for (uint8_t type : {kMcgEmptyFrame, kMcgEmptyFrame2}) {
        std::vector<uint8_t> junk = {1, 2, 3, 4, 5};
        // The picture size is 0 x 0, so the clearing must go by the frame size alone. It includes
        // the alpha byte, unlike types 0 and 2, which keep it.
        FrameDecode r = decode_frame(type, junk, 0, 0, 4, 3);
        ASSERT_EQ(r.status, McgDecodeStatus::kComplete);
        for (uint32_t p : r.frame) EXPECT_EQ(p, 0u);
    }
}

TEST(McgRunPlanesAlpha, FourPlanesIntoConsecutivePixels) {
    // After the marker come blue 1, 2, 3, 4, green 9 four times, red 0, 0, 0xFF, 0xFF, then an
    // empty run and the alpha literals 0x80, 0x40, 0, 0xFF.
    std::vector<uint8_t> data = {M, 1, 2, 3, 4, M, 4, 9, M, 2, 0, M, 2, 0xFF, M, 0, 5, 0x80, 0x40, 0, 0xFF};
    for (bool by_planes : {false, true}) {
        std::vector<uint32_t> px(4, 0xDEADBEEFu);
        std::vector<uint8_t> scratch(by_planes ? 16 : 0);
        McgDecodeContext c;
        c.source = data.data();
        c.source_size = data.size();
        c.dest = reinterpret_cast<uint8_t*>(px.data());
        c.dest_size = 16;
        c.type = kMcgRunPlanesAlpha;
        c.scratch = scratch.data();
        c.scratch_size = scratch.size();
        // Four pixels are 16 bytes. The frame size is 0 because this type writes its pixels back
        // to back, and all four bytes of each old pixel are replaced.
        ASSERT_EQ(decode_mcg(c, 4, 16, 0), McgDecodeStatus::kComplete);
        EXPECT_EQ(px[0], 0x80000901u);
        EXPECT_EQ(px[1], 0x40000902u);
        EXPECT_EQ(px[2], 0x00FF0903u);
        EXPECT_EQ(px[3], 0xFFFF0904u);
    }
}

// A frame picture placed at an offset decodes alike on both paths, runs and
// literals crossing rows.
TEST(McgRunPlanes, BothPathsAgreeOnAnOffsetPicture) {
    std::vector<uint8_t> data = {M};
    for (int k = 0; k < 3; ++k) {
        data.insert(data.end(), {M, 7, uint8_t(k + 1)});  // 7 values: crosses the 5-pixel rows
        // With the run of 7, the 13 literals make up the 20 values of a 5 x 4 plane. The largest
        // literal is 2 * 40 + 12 = 92, below 0xA5, so none is mistaken for the marker.
        for (int i = 0; i < 13; ++i) data.push_back(uint8_t(k * 40 + i));
    }
    FrameDecode a = decode_frame(kMcgRunPlanes, data, 5, 4, 9, 7, 3, 2, 0x77000000u, false);
    FrameDecode b = decode_frame(kMcgRunPlanes, data, 5, 4, 9, 7, 3, 2, 0x77000000u, true);
    ASSERT_EQ(a.status, McgDecodeStatus::kComplete);
    ASSERT_EQ(b.status, McgDecodeStatus::kComplete);
    EXPECT_EQ(a.frame, b.frame);
    EXPECT_EQ(a.frame[2 * 9 + 3], 0x77030201u);
    EXPECT_EQ(a.frame[2 * 9 + 2], 0x77000000u) << "left of the rectangle untouched";
}

TEST(McgBytePlane, RunLengthPlaneFillsAll307200Bytes) {
    // 307,200 = 1204 runs of 255 + one of 180; then one literal past the end is ignored.
    std::vector<uint8_t> data = {M};
    for (int i = 0; i < 1204; ++i) data.insert(data.end(), {M, 255, uint8_t(i)});
    data.insert(data.end(), {M, 180, 0xEE, 0x01});
    // Eight guard bytes follow the plane, but dest_size below leaves them out, so a write past the
    // end shows up as a changed 0x5A.
    std::vector<uint8_t> plane(kPlaneBytes + 8, 0x5A);
    McgDecodeContext c;
    c.source = data.data();
    c.source_size = data.size();
    c.dest = plane.data();
    c.dest_size = kPlaneBytes;
    c.type = kMcgRunBytePlane;
    // A byte plane has a fixed size, so the picture and frame sizes are passed as 0.
    ASSERT_EQ(decode_mcg(c, 0, 0, 0), McgDecodeStatus::kComplete);
    EXPECT_EQ(plane[0], 0);
    // This is the last byte of run number 1203, whose value wraps to 1203 - 1024 = 179.
    EXPECT_EQ(plane[255 * 1204 - 1], uint8_t(1203));
    EXPECT_EQ(plane[kPlaneBytes - 1], 0xEE);
    EXPECT_EQ(plane[kPlaneBytes], 0x5A) << "nothing written past the plane";
}

// Bounds: each case must stop without touching memory outside the buffers
// (the sanitizer build checks that) and report why.
TEST(McgBounds, StopsAtTheEndOfSourceAndDestination) {
    struct Case {
        const char* name;
        uint8_t type;
        std::vector<uint8_t> data;
        uint32_t w, h, fw, fh, ox, oy;
        McgDecodeStatus want;
    } cases[] = {
        {"run-length stream ends inside a plane", kMcgRunPlanes, {M, M, 3, 1}, 3, 2, 3, 2, 0, 0,
         McgDecodeStatus::kSourceEnded},
        {"marker as the last byte", kMcgRunPlanes, {M, 1, 2, M}, 3, 2, 3, 2, 0, 0, McgDecodeStatus::kSourceEnded},
        {"marker with only a count", kMcgRunPlanes, {M, M, 6}, 3, 2, 3, 2, 0, 0, McgDecodeStatus::kSourceEnded},
        {"no marker byte at all", kMcgRunPlanes, {}, 3, 2, 3, 2, 0, 0, McgDecodeStatus::kSourceEnded},
        {"raw planes shorter than three planes", kMcgRawPlanes, {1, 2, 3, 4, 5, 6, 7}, 3, 2, 3, 2, 0, 0,
         McgDecodeStatus::kSourceEnded},
        {"rectangle wider than the frame row", kMcgRunPlanes, {M, M, 6, 1, M, 6, 2, M, 6, 3}, 3, 2, 2, 3, 0, 0,
         McgDecodeStatus::kDoesNotFit},
        {"x offset pushes it out of the row", kMcgRawPlanes, std::vector<uint8_t>(18, 1), 3, 2, 4, 2, 2, 0,
         McgDecodeStatus::kDoesNotFit},
        {"y offset pushes it above the frame", kMcgRawPlanes, std::vector<uint8_t>(18, 1), 3, 2, 3, 2, 0, 1,
         McgDecodeStatus::kDoesNotFit},
        {"zero width with rows", kMcgRunPlanes, {M}, 0, 2, 3, 2, 0, 0, McgDecodeStatus::kComplete},
    };
    // The too-wide rectangle has as many pixels as its frame, 3 x 2 against 2 x 3, so comparing
    // areas would not catch it. With zero width each plane holds no values, and the marker alone
    // is a complete stream.
    for (const Case& c : cases) {
        FrameDecode r = decode_frame(c.type, c.data, c.w, c.h, c.fw, c.fh, c.ox, c.oy, 0x99999999u);
        EXPECT_EQ(r.status, c.want) << c.name;
        // Only a rectangle that does not fit must leave the frame alone. A stream that ends early
        // may already have written some pixels, so those cases check the status only.
        if (c.want == McgDecodeStatus::kDoesNotFit) {
            for (uint32_t p : r.frame) EXPECT_EQ(p, 0x99999999u) << c.name << ": nothing written";
        }
    }
}

TEST(McgBounds, RawAndPlaneTypesNeedTheirWholeDestination) {
    std::vector<uint8_t> src(kPlaneBytes, 7);
    std::vector<uint8_t> dest(64, 0);
    McgDecodeContext c;
    c.source = src.data();
    c.source_size = src.size();
    c.dest = dest.data();
    c.dest_size = dest.size();
    // Both types need all 307,200 bytes of room; the 64 here are refused rather than filled in
    // part.
    for (uint8_t type : {kMcgRawBytePlane, kMcgRunBytePlane}) {
        c.type = type;
        EXPECT_EQ(decode_mcg(c, 0, 0, 0), McgDecodeStatus::kDoesNotFit) << int(type);
    }
    c.type = kMcgRawPixels;
    EXPECT_EQ(decode_mcg(c, 32, 128, 0), McgDecodeStatus::kDoesNotFit);
    c.type = kMcgEmptyFrame;
    // One byte more than the destination holds, to pin the exact limit.
    EXPECT_EQ(decode_mcg(c, 0, 0, 65), McgDecodeStatus::kDoesNotFit);
    c.type = kMcgRawPixels;
    // Now the 64 bytes wanted do fit the destination, so the short source is what stops the copy.
    c.source_size = 10;
    EXPECT_EQ(decode_mcg(c, 16, 64, 0), McgDecodeStatus::kSourceEnded);
    // How much is copied before the source runs out is left open: each byte is either the source's
    // 7 or the untouched 0.
    for (uint8_t b : dest) EXPECT_TRUE(b == 7 || b == 0);
}

TEST(McgHeader, ProblemsOfSizesAndData) {
    struct Case {
        const char* name;
        // The values are type, frame width and height, x and y offset, then picture width and
        // height. A rectangle may touch the edge, as 2 + 8 = 10 does, but 3 + 8 = 11 is refused.
        McgHeader h;
        size_t data;
        bool ok;
    } cases[] = {
        {"type 0 fits", {0, 10, 10, 2, 3, 8, 7}, 8 * 7 * 3, true},
        {"type 0 past the right edge", {0, 10, 10, 3, 0, 8, 7}, 8 * 7 * 3, false},
        {"type 2 past the top", {2, 10, 10, 0, 4, 8, 7}, 100, false},
        {"type 0 data short", {0, 10, 10, 0, 0, 8, 7}, 8 * 7 * 3 - 1, false},
        {"type 1 data short", {1, 0, 0, 0, 0, 2, 2}, 15, false},
        {"type 1 offsets are not checked against the frame", {1, 0, 0, 50, 50, 2, 2}, 16, true},
        {"type 4 data short", {4, 640, 480, 0, 0, 640, 480}, kPlaneBytes - 1, false},
        {"type 6 has no data", {6, 640, 480, 0, 0, 0, 0}, 0, true},
    };
    for (const Case& c : cases) EXPECT_EQ(mcg_header_problem(c.h, c.data).ok(), c.ok) << c.name;
}

TEST(McgHeader, ParsesBigEndianFieldsAfterTheTag) {
    // The tag is not checked by the parser, so XYZ passes. Each field is two bytes, high byte
    // first: 0x02, 0x80 is 2 * 256 + 128 = 640.
    const uint8_t bytes[16] = {'X', 'Y', 'Z', 3, 0x02, 0x80, 0x01, 0xE0, 0, 5, 0, 6, 0x01, 0x00, 0, 7};
    McgHeader h;
    ASSERT_TRUE(parse_mcg_header(bytes, 16, h));
    EXPECT_EQ(h.type, 3);
    EXPECT_EQ(h.frame_width, 640);
    EXPECT_EQ(h.frame_height, 480);
    EXPECT_EQ(h.offset_x, 5);
    EXPECT_EQ(h.offset_y, 6);
    EXPECT_EQ(h.width, 256);
    EXPECT_EQ(h.height, 7);
    // The header is 16 bytes long, and one byte less is refused.
    EXPECT_FALSE(parse_mcg_header(bytes, 15, h));
    EXPECT_TRUE(mcg_has_alpha(3));
    EXPECT_FALSE(mcg_has_alpha(0));
    EXPECT_FALSE(mcg_has_alpha(2));
    EXPECT_TRUE(mcg_has_alpha(7));
}

}  // namespace
}  // namespace q
