// Drawn glyphs of one font kept by character, so that text drawn again (every
// page of a skip, a redraw, the backlog) takes a glyph's bits from memory
// instead of rasterising its outline once more. A fixed number of places, each
// character having one (a later character of the same place replaces it); the
// store is made at the first glyph kept and never grows, so that steady play
// allocates nothing. Only the bitmap shape of the first glyph kept is cached.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/font_service.h"

namespace q {

class GlyphCache {
public:
    static constexpr size_t kPlaces = 2048;

    // The bits kept for `code` drawn into a bitmap of this shape, or nullptr.
    const uint8_t* find(uint16_t code, int32_t stride, int32_t height) const;
    // Keeps a copy of the bitmap just drawn for `code`.
    void keep(uint16_t code, const MonoBitmap& drawn);

private:
    static size_t place_of(uint16_t code) { return size_t(code * 40503u >> 5) % kPlaces; }
    size_t bytes() const { return size_t(stride_) * size_t(height_); }

    int32_t stride_ = 0, height_ = 0;
    bool no_room_ = false;                     // the store could not be made: nothing is kept
    std::unique_ptr<uint8_t[]> bits_;          // kPlaces glyphs of stride x height bytes
    std::array<uint32_t, kPlaces> kept_{};     // code + 1 of each place's glyph; 0: none
};

}  // namespace q
