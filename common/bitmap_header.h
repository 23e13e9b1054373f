// The bitmap info header of BMP files and of the update package's picture block,
// read in one place by the tool that builds packages and the updater that shows them.
#pragma once
#include <cstdint>

#include "common/byte_reader.h"

namespace q {

// Larger sides are taken as damaged; this also keeps the row arithmetic in range.
constexpr int kMaxBitmapSide = 16384;

struct BitmapInfoHeader {
    uint32_t header_size = 0;
    int32_t width = 0;
    int32_t height = 0;  // negative: rows stored top-down
    uint16_t planes = 0;
    uint16_t bits = 0;
    uint32_t compression = 0;
};

// Reads the header's first fields (the 16 bytes up to the compression) at the
// reader's position; false when they do not fit.
inline bool read_bitmap_info_header(ByteReader& r, BitmapInfoHeader& out) {
    uint32_t width = 0, height = 0;
    bool ok = r.u32le(out.header_size) && r.u32le(width) && r.u32le(height) && r.u16le(out.planes) &&
              r.u16le(out.bits) && r.u32le(out.compression);
    out.width = int32_t(width);
    out.height = int32_t(height);
    return ok;
}

// True when the sides are usable: a positive width, a non-zero height (either
// direction), both at most kMaxBitmapSide.
inline bool bitmap_sides_usable(const BitmapInfoHeader& h) {
    int64_t rows = h.height < 0 ? -int64_t(h.height) : int64_t(h.height);
    return h.width > 0 && h.width <= kMaxBitmapSide && rows > 0 && rows <= kMaxBitmapSide;
}

// Bytes of one stored row: whole pixels padded to four bytes.
inline uint64_t bitmap_stride(int32_t width, uint16_t bits) { return (uint64_t(width) * bits + 31) / 32 * 4; }

}  // namespace q
