/*
 * Shrinks the frame buffer into a save's thumbnail and reads stored thumbnails back. The size code
 * picks block averaging, point sampling or a plain copy, and each path writes its pixels through
 * the same byte-order helper. Rows keep their bottom-up order throughout, so nothing is flipped.
 * Reading reverses only the byte order and does no scaling.
 */
#include "engine/save/thumbnail.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "common/file_access.h"
#include "common/game_path.h"
#include "engine/graphics/graphics_state.h"
#include "engine/save/slot_file.h"

namespace q {
namespace {

// Shifts fix the stored order as blue, green, red, top byte, whatever the host's byte order.
inline void put_pixel(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// The block size times the output size must equal the screen size, as 16 x 40 = 640 and 16 x 30 =
// 480; a larger product would read beyond the frame.
void block_averages(int k, int out_w, int out_h, const uint32_t* frame, uint8_t* out) {
    const uint32_t area = uint32_t(k) * uint32_t(k);
    // One running sum per output column lets the source be read row by row. They are cleared for
    // each output row, and the largest sum, 256 pixels of 255, is 65,280.
    std::array<uint32_t, kScreenWidth> red{}, green{}, blue{};
    for (int y = 0; y < out_h; ++y) {
        red.fill(0);
        green.fill(0);
        blue.fill(0);
        for (int r = y * k; r < y * k + k; ++r) {
            const uint32_t* row = frame + size_t(r) * kScreenWidth;
            for (int x = 0; x < out_w; ++x) {
                const uint32_t* px = row + x * k;
                uint32_t sr = 0, sg = 0, sb = 0;
                for (int c = 0; c < k; ++c) {
                    sr += (px[c] >> 16) & 0xFF;
                    sg += (px[c] >> 8) & 0xFF;
                    sb += px[c] & 0xFF;
                }
                red[size_t(x)] += sr;
                green[size_t(x)] += sg;
                blue[size_t(x)] += sb;
            }
        }
        uint8_t* dst = out + size_t(y) * size_t(out_w) * 4;
        // For a block of 2, reds of 10, 11, 12 and 14 sum to 47, and 47 / 4 gives 11.
        for (int x = 0; x < out_w; ++x, dst += 4)
            put_pixel(dst, ((red[size_t(x)] / area) << 16) | ((green[size_t(x)] / area) << 8) | (blue[size_t(x)] / area));
    }
}

void samples(int out_w, int out_h, const uint32_t* frame, uint8_t* out) {
    std::array<int, kScreenWidth> column{};
    // The source columns are the same for every row, so they are worked out once. Multiplying
    // before dividing keeps the spread even: x = 3 gives 1920 / 220 = 8, and the last, 219, gives
    // 637.
    for (int x = 0; x < out_w; ++x) column[size_t(x)] = x * kScreenWidth / out_w;
    for (int y = 0; y < out_h; ++y) {
        const uint32_t* row = frame + size_t(y * kScreenHeight / out_h) * kScreenWidth;
        uint8_t* dst = out + size_t(y) * size_t(out_w) * 4;
        for (int x = 0; x < out_w; ++x, dst += 4) put_pixel(dst, row[column[size_t(x)]]);
    }
}

}  // namespace

void capture_thumbnail(uint8_t code, const uint32_t* frame, uint8_t* out) {
    const ThumbnailSize t = thumbnail_size(code);
    // Switching on the stored code sends unknown codes to the full copy, which matches the size
    // thumbnail_size gives them.
    switch (t.stored_code) {
        case 1: block_averages(2, t.width, t.height, frame, out); return;
        case 2: block_averages(4, t.width, t.height, frame, out); return;
        case 3: block_averages(8, t.width, t.height, frame, out); return;
        case 4: block_averages(16, t.width, t.height, frame, out); return;
        case 5: samples(t.width, t.height, frame, out); return;
        default:
            for (size_t i = 0; i < size_t(kScreenPixels); ++i) put_pixel(out + i * 4, frame[i]);
            return;
    }
}

Status read_thumbnail_pixels(const std::string& path, uint32_t bytes, uint8_t* out) {
    Q_TRY(read_game_file_at(path, kSlotHeaderBytes, out, bytes));
    for (uint32_t i = 0; i < bytes / 4; ++i, out += 4) {
        const uint32_t v = uint32_t(out[0]) | (uint32_t(out[1]) << 8) | (uint32_t(out[2]) << 16) | (uint32_t(out[3]) << 24);
        // The conversion is done in place, so all four bytes are gathered before any is
        // overwritten. memcpy is used because out need not be aligned for 32-bit access.
        std::memcpy(out, &v, 4);
    }
    return {};
}

}  // namespace q
