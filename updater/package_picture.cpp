#include "updater/package_picture.h"

#include <cstdlib>

#include "common/bitmap_header.h"
#include "common/byte_reader.h"
#include "updater/package_layout.h"

namespace q {
namespace {

struct BitmapInfo {
    uint32_t pixel_start = 0;
    int64_t width = 0;
    int64_t height = 0;      // rows, always positive
    bool top_down = false;   // a negative height in the header
    uint16_t bits = 0;
    uint64_t stride = 0;
};

Result<BitmapInfo> read_info(const std::vector<uint8_t>& block) {
    BitmapInfo info;
    ByteReader r(block.data(), block.size());
    BitmapInfoHeader header;
    if (!read_bitmap_info_header(r, header))
        return Error{block.empty() ? "the picture block is empty" : "the picture block is too short for a bitmap header"};
    const int32_t w = header.width, h = header.height;
    info.pixel_start = header.header_size;
    info.bits = header.bits;
    if (info.bits != 24 && info.bits != 32)
        return Error{"the picture is a " + std::to_string(info.bits) + "-bit bitmap; only 24- and 32-bit ones are shown"};
    if (header.compression != 0) return Error{"the picture is compressed; only uncompressed bitmaps are shown"};
    if (!bitmap_sides_usable(header))
        return Error{"the picture's size " + std::to_string(w) + " x " + std::to_string(h) + " is not usable"};
    info.width = w;
    info.top_down = h < 0;
    info.height = std::llabs(int64_t(h));
    info.stride = bitmap_stride(w, info.bits);
    return info;
}

}  // namespace

Status picture_area(const std::vector<uint8_t>& block, uint32_t background, std::vector<uint32_t>& out) {
    const int w = package::kPictureWidth, h = package::kPictureHeight;
    out.assign(size_t(w) * h, background);
    Result<BitmapInfo> read = read_info(block);
    if (!read) return read.error();
    const BitmapInfo& info = *read;
    const uint64_t bytes_per_pixel = info.bits / 8;
    for (int y = 0; y < h && y < info.height; ++y) {
        // Row y from the top of the picture; stored bottom-up unless the height is negative.
        uint64_t stored_row = info.top_down ? uint64_t(y) : uint64_t(info.height - 1 - y);
        uint64_t row_start = uint64_t(info.pixel_start) + stored_row * info.stride;
        for (int x = 0; x < w && x < info.width; ++x) {
            uint64_t at = row_start + uint64_t(x) * bytes_per_pixel;
            if (at > block.size()) break;
            ByteReader r(block.data(), block.size(), size_t(at));
            uint8_t b = 0, g = 0, red = 0;
            if (!r.u8(b) || !r.u8(g) || !r.u8(red)) break;
            out[size_t(y) * w + x] = 0xFF000000u | (uint32_t(red) << 16) | (uint32_t(g) << 8) | b;
        }
    }
    return {};
}

}  // namespace q
