// The glyph bitmap a character is drawn into and the level map it reduces to.
#pragma once
#include <array>
#include <cstdint>

#include "engine/text/glyph_size.h"
#include "platform/font_service.h"

namespace q {

// 2P x 2P pixels at 1 bit, rows bottom-up and padded to 32 bits, most
// significant bit leftmost (P = the procedure's size). Room for the largest.
constexpr int kGlyphBitmapBytes = 2 * kLargestGlyph * 8;  // 52 rows x 8 bytes = 416

struct GlyphBitmap {
    std::array<uint8_t, kGlyphBitmapBytes> bits{};
    int side = 0;    // 2P
    int stride = 0;  // bytes per row

    void set_up(GlyphProcedure p) {
        side = 2 * procedure_size(p);
        stride = (side + 31) / 32 * 4;
        bits.fill(0);
    }
    MonoBitmap view() { return {bits.data(), side, side, stride}; }
};

// Levels 0-4 (set pixels of each 2 x 2 block), `width` x `height` bytes, rows
// bottom-up like the bitmap. Full-width: P x P; half-width: P/2 x P.
struct LevelMap {
    std::array<uint8_t, kLargestGlyph * kLargestGlyph> level{};
    int width = 0;
    int height = 0;

    uint8_t at(int column, int bottom_up_row) const { return level[size_t(bottom_up_row * width + column)]; }
};

// The coverage a level blends with: 0, 63, 127, 191, 255.
constexpr uint8_t level_coverage(uint8_t level) { return level == 0 ? 0 : uint8_t(64 * level - 1); }

}  // namespace q
