/*
 * Turns 32-bit pictures and 640x480 byte planes into MCG bytes: a 16-byte header, then a body that
 * is raw, run-length coded or empty. encode_mcg settles the type, the crop and the place in the
 * frame, checks that the numbers fit the header's 16-bit fields, then joins header and body. Where
 * the type is left open, choose_mcg_type encodes the whole picture both ways and compares the
 * sizes. Masks take the shorter path through encode_mcg_plane, which shares the header writer and
 * the run-length coder.
 */
#include "tools/mcg_encode.h"

#include <algorithm>
#include <array>

#include "common/byte_reader.h"
#include "engine/resources/mcg.h"

namespace q::tool {
namespace {

// A coded run costs three bytes (marker, count, value), so a run of three gains nothing and a run
// of four saves one byte.
constexpr size_t kMinRun = 4;

// Writes 3 + 1 + 6 * 2 = 16 bytes, the numbers with the high byte first. The casts cut off
// anything above 16 bits, so callers check the ranges before they come here.
void append_header(std::vector<uint8_t>& out, uint8_t type, int fw, int fh, int ox, int oy, int w, int h) {
    ByteWriter wr(out);
    wr.bytes("MCG", 3);
    wr.u8(type);
    wr.u16be(uint16_t(fw));
    wr.u16be(uint16_t(fh));
    wr.u16be(uint16_t(ox));
    wr.u16be(uint16_t(oy));
    wr.u16be(uint16_t(w));
    wr.u16be(uint16_t(h));
}

bool all_opaque(const McgSource& s) {
    size_t n = size_t(s.width) * size_t(s.height);
    for (size_t i = 0; i < n; ++i)
        if ((s.pixels[i] >> 24) != 255) return false;
    return true;
}

// Also true for a picture without pixels, which is why choose_mcg_type tests the sizes as well.
bool all_zero(const McgSource& s) {
    size_t n = size_t(s.width) * size_t(s.height);
    for (size_t i = 0; i < n; ++i)
        if (s.pixels[i]) return false;
    return true;
}

// The rectangle of a source in picture coordinates (rows bottom-up).
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The bounds start inside out and each pixel with a nonzero alpha widens them. x1 still at -1
// means that no pixel was visible, and the result is an empty rectangle. Visible columns 2 to 5
// give x = 2 and w = 5 - 2 + 1 = 4.
Rect opaque_bounds(const McgSource& s) {
    int x0 = s.width, x1 = -1, y0 = s.height, y1 = -1;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (s.pixels[size_t(y) * size_t(s.width) + size_t(x)] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Takes byte k of each pixel word: 0 is blue, 1 green, 2 red and 3 alpha. r must lie inside the
// picture, as nothing here checks it.
std::vector<uint8_t> channel_plane(const McgSource& s, const Rect& r, int k) {
    std::vector<uint8_t> plane;
    plane.reserve(size_t(r.w) * size_t(r.h));
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            plane.push_back(uint8_t(s.pixels[size_t(y) * size_t(s.width) + size_t(x)] >> (8 * k)));
    return plane;
}

void append_planes(const std::vector<std::vector<uint8_t>>& planes, bool run_length, std::vector<uint8_t>& out) {
    if (!run_length) {
        for (const auto& p : planes) out.insert(out.end(), p.begin(), p.end());
        return;
    }
    std::vector<const std::vector<uint8_t>*> refs;
    for (const auto& p : planes) refs.push_back(&p);
    // One marker serves all the planes and is stored once, ahead of them. Each plane is then coded
    // by itself, so no run crosses from one plane into the next.
    uint8_t marker = least_frequent_byte(refs);
    out.push_back(marker);
    for (const auto& p : planes) append_run_plane(p.data(), p.size(), marker, out);
}

void append_raw_pixels(const McgSource& s, const Rect& r, std::vector<uint8_t>& out) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            uint32_t p = s.pixels[size_t(y) * size_t(s.width) + size_t(x)];
            // Shifts fix the byte order as blue, green, red, alpha, whatever the byte order of the
            // machine.
            out.push_back(uint8_t(p));
            out.push_back(uint8_t(p >> 8));
            out.push_back(uint8_t(p >> 16));
            out.push_back(uint8_t(p >> 24));
        }
}

// The body of one encoding of the rectangle r of s.
std::vector<uint8_t> encode_body(const McgSource& s, const Rect& r, int type) {
    std::vector<uint8_t> body;
    if (type == kMcgRawPixels) {
        append_raw_pixels(s, r, body);
        return body;
    }
    if (type == kMcgEmptyFrame || type == kMcgEmptyFrame2) return body;
    // Only kMcgRunPlanesAlpha keeps the fourth plane; the other plane types drop the alpha. Types
    // that are no picture encoding must be refused before this point, since whatever is left over
    // is coded as planes.
    int channels = type == kMcgRunPlanesAlpha ? 4 : 3;
    std::vector<std::vector<uint8_t>> planes;
    for (int k = 0; k < channels; ++k) planes.push_back(channel_plane(s, r, k));
    append_planes(planes, type != kMcgRawPlanes, body);
    return body;
}

bool fits_u16(int v) { return v >= 0 && v <= 0xFFFF; }

}  // namespace

uint8_t least_frequent_byte(const std::vector<const std::vector<uint8_t>*>& planes) {
    std::array<size_t, 256> count{};
    for (const auto* p : planes)
        for (uint8_t b : *p) ++count[b];
    // min_element returns the first of equal counts, hence the smallest byte value. A byte that
    // does not occur at all has count 0 and wins, and then no literal needs escaping.
    return uint8_t(std::min_element(count.begin(), count.end()) - count.begin());
}

void append_run_plane(const uint8_t* v, size_t n, uint8_t marker, std::vector<uint8_t>& out) {
    size_t i = 0;
    while (i < n) {
        // The count is stored in one byte, so a run stops at 255: 300 equal bytes become runs of
        // 255 and 45.
        size_t run = 1;
        while (i + run < n && v[i + run] == v[i] && run < 255) ++run;
        // A marker byte in the data is coded even when it stands alone, or a reader would take it
        // for the start of a run. With marker 9, the bytes 5 5 5 5 5 7 9 become 9 5 5, 7, 9 1 9.
        if (run >= kMinRun || v[i] == marker) {
            out.push_back(marker);
            out.push_back(uint8_t(run));
            out.push_back(v[i]);
        } else {
            out.insert(out.end(), v + i, v + i + run);
        }
        i += run;
    }
}

int choose_mcg_type(const McgSource& src) {
    Rect whole{0, 0, src.width, src.height};
    if (all_zero(src) && src.width && src.height) return kMcgEmptyFrame;
    int a = kMcgRawPixels, b = kMcgRunPlanesAlpha;
    // Without transparency the three-plane types lose nothing, so the alpha need not be stored.
    if (all_opaque(src)) {
        a = kMcgRawPlanes;
        b = kMcgRunPlanes;
    }
    // On a tie the raw type wins. A picture of size zero gets it too: its raw body has 0 bytes,
    // the coded one has 1 for the marker.
    return encode_body(src, whole, b).size() < encode_body(src, whole, a).size() ? b : a;
}

Result<std::vector<uint8_t>> encode_mcg(const McgSource& src, const McgEncodeOptions& opt) {
    auto fail = [](const char* why) { return Error{why}; };
    if (src.width < 0 || src.height < 0 || !fits_u16(src.width) || !fits_u16(src.height))
        return fail("the picture is larger than 65535 pixels on a side");
    int type = opt.type < 0 ? choose_mcg_type(src) : opt.type;
    if (type == kMcgRawBytePlane || type == kMcgRunBytePlane)
        return fail("types 4 and 5 hold 640x480 byte planes; make masks with 'qtool mask'");
    if (type > 7) return fail("the type must be 0 to 7");
    Rect r{0, 0, src.width, src.height};
    bool alpha_type = mcg_has_alpha(uint8_t(type));
    if (opt.crop && alpha_type) r = opaque_bounds(src);
    int fw = opt.frame_width ? opt.frame_width : src.width;
    int fh = opt.frame_height ? opt.frame_height : src.height;
    // Cropping moves the offset by as much as it cuts off, so the pixels keep their place in the
    // frame: offset 10 with 3 empty columns cut at the left becomes 13.
    int ox = opt.offset_x + r.x, oy = opt.offset_y + r.y;
    if (!fits_u16(fw) || !fits_u16(fh) || !fits_u16(ox) || !fits_u16(oy))
        return fail("the frame or the offsets do not fit in 16 bits");
    if (ox + r.w > fw || oy + r.h > fh) return fail("the picture does not fit inside its frame at that offset");
    // Emptied only after the fit test, so an empty frame must still fit at its offset. The header
    // then gives a stored size of 0 x 0 and no body follows.
    if (type == kMcgEmptyFrame || type == kMcgEmptyFrame2) r = {0, 0, 0, 0};
    std::vector<uint8_t> out;
    append_header(out, uint8_t(type), fw, fh, ox, oy, r.w, r.h);
    std::vector<uint8_t> body = encode_body(src, r, type);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Reads kPlaneBytes bytes from plane, whatever the type. The coded form is built even when the raw
// type is asked for.
Result<std::vector<uint8_t>> encode_mcg_plane(const uint8_t* plane, int type) {
    std::vector<uint8_t> p(plane, plane + kPlaneBytes);
    std::vector<uint8_t> run;
    run.push_back(least_frequent_byte({&p}));
    append_run_plane(p.data(), p.size(), run[0], run);
    // run already includes its marker byte, so the two sizes are those of the finished bodies; a
    // tie goes to the raw type.
    if (type < 0) type = run.size() < p.size() ? kMcgRunBytePlane : kMcgRawBytePlane;
    if (type != kMcgRawBytePlane && type != kMcgRunBytePlane) return Error{"a byte plane is stored as type 4 or 5"};
    std::vector<uint8_t> out;
    append_header(out, uint8_t(type), int(kPlaneWidth), int(kPlaneHeight), 0, 0, int(kPlaneWidth), int(kPlaneHeight));
    const std::vector<uint8_t>& body = type == kMcgRunBytePlane ? run : p;
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace q::tool
