// The MCG decoder: raw copies, block clears and the run-length planes.
#include <algorithm>
#include <cstring>

#include "common/byte_reader.h"
#include "engine/resources/mcg.h"

namespace q {
namespace {

// Where one plane's values go: `segments` runs of `segment_length` values, each
// value `Stride` bytes after the previous one, runs `pitch` bytes apart. Callers
// check the geometry first; the writer never emits more than the plane holds.
template <int Stride>
class PlaneWriter {
public:
    PlaneWriter(uint8_t* first, size_t segment_length, size_t pitch)
        : row_(first), segment_length_(segment_length), pitch_(pitch) {}

    // Splits a run at segment ends: with segments of 4 values and 3 already written, a fill of 6
    // writes 1, 4 and 1. The segment length must not be 0 when n is nonzero, or take stays 0 and
    // the loop never ends.
    void fill(uint8_t value, size_t n) {
        while (n) {
            size_t take = std::min(n, segment_length_ - in_segment_);
            uint8_t* p = row_ + in_segment_ * Stride;
            if constexpr (Stride == 1) {
                std::memset(p, value, take);
            } else {
                for (size_t i = 0; i < take; ++i) p[i * Stride] = value;
            }
            advance(take);
            n -= take;
        }
    }

    // Splits like fill, but src runs on without gaps: the source values are contiguous even where
    // the destination jumps to its next row.
    void copy(const uint8_t* src, size_t n) {
        while (n) {
            size_t take = std::min(n, segment_length_ - in_segment_);
            uint8_t* p = row_ + in_segment_ * Stride;
            if constexpr (Stride == 1) {
                std::memcpy(p, src, take);
            } else {
                for (size_t i = 0; i < take; ++i) p[i * Stride] = src[i];
            }
            advance(take);
            src += take;
            n -= take;
        }
    }

private:
    void advance(size_t n) {
        in_segment_ += n;
        // Callers pass at most what is left of the segment, so the position can reach the end but
        // not pass it, and a test for equality is enough.
        if (in_segment_ == segment_length_) {
            row_ += pitch_;
            in_segment_ = 0;
        }
    }

    uint8_t* row_;
    size_t segment_length_;
    // Bytes between the starts of two segments; 0 where the whole plane is a single segment, which
    // then has no next row to reach.
    size_t pitch_;
    size_t in_segment_ = 0;
};

// Decodes one run-length plane of `count` values starting at `pos`. A run that
// would go past the end of the plane is cut there. Returns false when the source
// ends first; `pos` is left at the next unread byte.
template <int Stride>
bool decode_run_plane(const uint8_t* src, size_t size, size_t& pos, uint8_t marker, size_t count,
                      PlaneWriter<Stride>& out) {
    // With marker FF and count 4, the bytes 05 FF 03 07 give 05 07 07 07: one literal, then a run
    // of three. A value equal to the marker can only be stored as a run, such as FF 01 FF.
    size_t left = count;
    while (left) {
        if (pos >= size) return false;
        if (src[pos] == marker) {
            // A run takes three bytes: marker, length, value. A truncated one counts as consumed,
            // so pos ends at size.
            if (size - pos < 3) {
                pos = size;
                return false;
            }
            // With 2 values left, a run of 5 writes 2, yet pos still passes all three bytes, so
            // the next plane starts at a fresh code. A length of 0 writes nothing and is simply
            // stepped over.
            size_t run = std::min<size_t>(src[pos + 1], left);
            out.fill(src[pos + 2], run);
            left -= run;
            pos += 3;
            continue;
        }
        // A stretch of literals up to the next marker (or the end of the plane).
        size_t limit = std::min(size - pos, left);
        // The byte at pos is not the marker here and limit is at least 1, so the stretch has at
        // least one value and the loop moves on.
        const void* next = std::memchr(src + pos, marker, limit);
        size_t n = next ? size_t(static_cast<const uint8_t*>(next) - (src + pos)) : limit;
        out.copy(src + pos, n);
        left -= n;
        pos += n;
    }
    return true;
}

// The frame layout of types 0 and 2: the rectangle must lie inside the frame's
// rows and inside the destination.
bool frame_fits(const McgDecodeContext& c, uint32_t pixel_count) {
    // A zero width would divide by zero in the next step. pixel_count must be nonzero too, because
    // rows - 1 would wrap; decode_mcg returns before this for empty pictures.
    if (c.picture_width == 0) return false;
    uint64_t rows = (uint64_t(pixel_count) + c.picture_width - 1) / c.picture_width;
    uint64_t row_bytes = uint64_t(c.picture_width) * 4;
    if (uint64_t(c.x_offset_bytes) + row_bytes > c.frame_row_bytes) return false;
    // The last row counts only up to the rectangle's right edge. For 10 pixels of width 4 (3
    // rows), y offset 1, x offset 8 and rows of 40 bytes, the end is 3 x 40 + 8 + 16 = 144.
    uint64_t end = (uint64_t(c.y_offset) + rows - 1) * c.frame_row_bytes + c.x_offset_bytes + row_bytes;
    return end <= c.dest_size;
}

// A destination that is too small is left untouched, while a short source still has its available
// bytes copied before kSourceEnded is returned.
McgDecodeStatus copy_raw(const McgDecodeContext& c, size_t bytes) {
    if (bytes > c.dest_size) return McgDecodeStatus::kDoesNotFit;
    size_t n = std::min(bytes, c.source_size);
    if (n) std::memcpy(c.dest, c.source, n);
    return n == bytes ? McgDecodeStatus::kComplete : McgDecodeStatus::kSourceEnded;
}

McgDecodeStatus decode_raw_planes(const McgDecodeContext& c, uint32_t pixel_count) {
    if (!frame_fits(c, pixel_count)) return McgDecodeStatus::kDoesNotFit;
    uint8_t* first = c.dest + size_t(c.y_offset) * c.frame_row_bytes + c.x_offset_bytes;
    size_t pos = 0;
    // Plane k goes to byte k of each pixel, and the fourth byte is not written. Each plane gets a
    // new writer so that it starts again at the first row; for 12 pixels the planes begin at
    // source bytes 0, 12 and 24.
    for (int k = 0; k < 3; ++k) {
        PlaneWriter<4> out(first + k, c.picture_width, c.frame_row_bytes);
        size_t n = std::min<size_t>(pixel_count, c.source_size - pos);
        out.copy(c.source + pos, n);
        pos += n;
        if (n < pixel_count) return McgDecodeStatus::kSourceEnded;
    }
    return McgDecodeStatus::kComplete;
}

// Decodes `planes` run-length planes of n values each into consecutive rows of
// the scratch space.
bool decode_planes_to_scratch(const McgDecodeContext& c, size_t n, int planes, size_t& pos) {
    // Needs a non-empty source and planes x n bytes of scratch, both checked by the callers. They
    // pass pos as 1, just after the marker, and it carries on from plane to plane because the
    // planes follow each other without padding.
    uint8_t marker = c.source[0];
    for (int k = 0; k < planes; ++k) {
        PlaneWriter<1> out(c.scratch + size_t(k) * n, n, 0);
        if (!decode_run_plane(c.source, c.source_size, pos, marker, n, out)) return false;
    }
    return true;
}

// Pixels from four byte planes.
void interleave4(uint32_t* dst, const uint8_t* b, const uint8_t* g, const uint8_t* r, const uint8_t* a, size_t n) {
    // B 10, G 20, R 30 and A 40 (hex) make 0x40302010. On a little-endian machine this is the same
    // byte order in memory that the direct path produces with its stride of 4.
    for (size_t i = 0; i < n; ++i)
        dst[i] = uint32_t(b[i]) | uint32_t(g[i]) << 8 | uint32_t(r[i]) << 16 | uint32_t(a[i]) << 24;
}

// Pixels from three byte planes; the A bytes of the destination stay.
void interleave3(uint32_t* dst, const uint8_t* b, const uint8_t* g, const uint8_t* r, size_t n) {
    for (size_t i = 0; i < n; ++i)
        dst[i] = (dst[i] & 0xFF000000u) | uint32_t(b[i]) | uint32_t(g[i]) << 8 | uint32_t(r[i]) << 16;
}

// Takes one of two paths with the same result for complete data. When the source ends early they
// differ: the scratch path returns before touching the destination, the direct path leaves the
// values decoded so far in it.
McgDecodeStatus decode_run_planes(const McgDecodeContext& c, uint32_t pixel_count) {
    if (!frame_fits(c, pixel_count)) return McgDecodeStatus::kDoesNotFit;
    if (c.source_size < 1) return McgDecodeStatus::kSourceEnded;
    if (c.scratch && c.scratch_size >= size_t(pixel_count) * 3) {
        size_t pos = 1, n = pixel_count;
        bool complete = decode_planes_to_scratch(c, n, 3, pos);
        if (!complete) return McgDecodeStatus::kSourceEnded;
        const uint8_t* planes = c.scratch;
        // pixel_count need not be a multiple of the width: 10 pixels of width 4 are interleaved as
        // rows of 4, 4 and 2.
        for (size_t done = 0, row = 0; done < n; done += c.picture_width, ++row) {
            size_t w = std::min<size_t>(c.picture_width, n - done);
            uint8_t* at = c.dest + (size_t(c.y_offset) + row) * c.frame_row_bytes + c.x_offset_bytes;
            interleave3(reinterpret_cast<uint32_t*>(at), planes + done, planes + n + done, planes + 2 * n + done, w);
        }
        return McgDecodeStatus::kComplete;
    }
    uint8_t marker = c.source[0];
    size_t pos = 1;
    uint8_t* first = c.dest + size_t(c.y_offset) * c.frame_row_bytes + c.x_offset_bytes;
    for (int k = 0; k < 3; ++k) {
        PlaneWriter<4> out(first + k, c.picture_width, c.frame_row_bytes);
        if (!decode_run_plane(c.source, c.source_size, pos, marker, pixel_count, out))
            return McgDecodeStatus::kSourceEnded;
    }
    return McgDecodeStatus::kComplete;
}

// The picture has no frame around it, so its pixels are contiguous from the start of the
// destination and each plane is one segment. The choice between scratch and direct decoding, and
// what an early end leaves behind, are as in decode_run_planes.
McgDecodeStatus decode_run_planes_alpha(const McgDecodeContext& c, uint32_t pixel_count) {
    if (uint64_t(pixel_count) * 4 > c.dest_size) return McgDecodeStatus::kDoesNotFit;
    if (c.source_size < 1) return McgDecodeStatus::kSourceEnded;
    if (c.scratch && c.scratch_size >= size_t(pixel_count) * 4) {
        size_t pos = 1, n = pixel_count;
        if (!decode_planes_to_scratch(c, n, 4, pos)) return McgDecodeStatus::kSourceEnded;
        const uint8_t* p = c.scratch;
        interleave4(reinterpret_cast<uint32_t*>(c.dest), p, p + n, p + 2 * n, p + 3 * n, n);
        return McgDecodeStatus::kComplete;
    }
    uint8_t marker = c.source[0];
    size_t pos = 1;
    for (int k = 0; k < 4; ++k) {
        PlaneWriter<4> out(c.dest + k, pixel_count, 0);
        if (!decode_run_plane(c.source, c.source_size, pos, marker, pixel_count, out))
            return McgDecodeStatus::kSourceEnded;
    }
    return McgDecodeStatus::kComplete;
}

// The plane size is fixed, so the header's width and height play no part here. The first source
// byte is the marker and the codes start at byte 1.
McgDecodeStatus decode_run_byte_plane(const McgDecodeContext& c) {
    if (c.dest_size < kPlaneBytes) return McgDecodeStatus::kDoesNotFit;
    if (c.source_size < 1) return McgDecodeStatus::kSourceEnded;
    size_t pos = 1;
    PlaneWriter<1> out(c.dest, kPlaneBytes, 0);
    if (!decode_run_plane(c.source, c.source_size, pos, c.source[0], kPlaneBytes, out))
        return McgDecodeStatus::kSourceEnded;
    return McgDecodeStatus::kComplete;
}

}  // namespace

bool parse_mcg_header(const uint8_t* data, size_t size, McgHeader& out) {
    // Reading starts after the 3 tag bytes, which are not compared here; one byte and six 16-bit
    // values then complete the 16. Use out only when the result is true.
    ByteReader r(data, size, 3);
    r.u8(out.type);
    r.u16be(out.frame_width);
    r.u16be(out.frame_height);
    r.u16be(out.offset_x);
    r.u16be(out.offset_y);
    r.u16be(out.width);
    r.u16be(out.height);
    return !r.failed();
}

McgDestination mcg_destination(uint8_t type) {
    switch (type) {
    case kMcgRawPlanes:
    case kMcgRunPlanes:
    case kMcgEmptyFrame:
    case kMcgEmptyFrame2: return McgDestination::kFrame;
    case kMcgRawPixels:
    case kMcgRunPlanesAlpha: return McgDestination::kPicture;
    case kMcgRawBytePlane:
    case kMcgRunBytePlane: return McgDestination::kPlane;
    default: return McgDestination::kNothing;
    }
}

// The file must hold at least the 16 header bytes, otherwise the subtraction for source_size
// wraps. Scratch stays null, so a caller that wants the faster path sets it afterwards, sized with
// mcg_scratch_bytes.
McgDecodeContext mcg_decode_context(const McgHeader& h, const uint8_t* file, size_t size, uint8_t* dest,
                                    size_t dest_size) {
    McgDecodeContext c;
    c.source = file + kMcgHeaderSize;
    c.source_size = size - kMcgHeaderSize;
    c.type = h.type;
    c.dest = dest;
    c.dest_size = dest_size;
    // Other destinations leave the geometry at 0 because their decoders do not read it. An offset
    // x of 10 in a 640-pixel frame gives 40 bytes within rows of 2560.
    if (mcg_destination(h.type) == McgDestination::kFrame) {
        c.frame_row_bytes = uint32_t(h.frame_width) * 4;
        c.x_offset_bytes = uint32_t(h.offset_x) * 4;
        // Both the offset and the decoded rows count up from the bottom, so the offset serves as
        // the row index without flipping.
        c.y_offset = h.offset_y;
        c.picture_width = h.width;
    }
    return c;
}

// data_size excludes the header. The length of run-length data cannot be told from the header, so
// for those types a short file shows up only as kSourceEnded during the decode.
Status mcg_header_problem(const McgHeader& h, size_t data_size) {
    uint64_t pixels = uint64_t(h.width) * h.height;
    switch (h.type) {
    case kMcgRawPlanes:
    case kMcgRunPlanes:
        if (uint32_t(h.offset_x) + h.width > h.frame_width || uint32_t(h.offset_y) + h.height > h.frame_height)
            return Error{"the stored rectangle does not fit inside its frame"};
        if (h.type == kMcgRawPlanes && data_size < pixels * 3) return Error{"the pixel data is shorter than the picture"};
        return {};
    case kMcgRawPixels:
        if (data_size < pixels * 4) return Error{"the pixel data is shorter than the picture"};
        return {};
    case kMcgRawBytePlane:
        if (data_size < kPlaneBytes) return Error{"the plane data is shorter than 640x480 bytes"};
        return {};
    case kMcgRunPlanesAlpha:
    case kMcgRunBytePlane:
    case kMcgEmptyFrame:
    case kMcgEmptyFrame2: return {};
    default: return Error{"the picture type is unknown (types 0-7 are defined)"};
    }
}

// A result of 0 means that the type has no scratch path.
size_t mcg_scratch_bytes(uint8_t type, uint32_t pixel_count) {
    if (type == kMcgRunPlanes) return size_t(pixel_count) * 3;
    if (type == kMcgRunPlanesAlpha) return size_t(pixel_count) * 4;
    return 0;
}

McgDecodeStatus decode_mcg(const McgDecodeContext& c, uint32_t pixel_count, uint32_t byte_count,
                           uint32_t buffer_size) {
    switch (c.type) {
    case kMcgRawPlanes:
        // Empty pictures finish here, ahead of frame_fits, which would refuse a width of 0.
        if (pixel_count == 0) return McgDecodeStatus::kComplete;
        return decode_raw_planes(c, pixel_count);
    case kMcgRawPixels: return copy_raw(c, byte_count);
    case kMcgRunPlanes:
        if (pixel_count == 0) return McgDecodeStatus::kComplete;
        return decode_run_planes(c, pixel_count);
    case kMcgRunPlanesAlpha:
        if (pixel_count == 0) return McgDecodeStatus::kComplete;
        return decode_run_planes_alpha(c, pixel_count);
    case kMcgRawBytePlane: return copy_raw(c, kPlaneBytes);
    case kMcgRunBytePlane: return decode_run_byte_plane(c);
    case kMcgEmptyFrame:
    case kMcgEmptyFrame2:
        if (buffer_size > c.dest_size) return McgDecodeStatus::kDoesNotFit;
        if (buffer_size) std::memset(c.dest, 0, buffer_size);
        return McgDecodeStatus::kComplete;
    // An unknown type writes nothing and still counts as complete; mcg_header_problem is where
    // such a type is refused.
    default: return McgDecodeStatus::kComplete;
    }
}

const char* mcg_status_text(McgDecodeStatus status) {
    switch (status) {
    case McgDecodeStatus::kComplete: return "complete";
    case McgDecodeStatus::kSourceEnded: return "the picture data ends early";
    case McgDecodeStatus::kDoesNotFit: return "the picture's sizes and offsets do not fit its frame or buffer";
    }
    return "?";
}

}  // namespace q
