/*
 * Keeps each drawn bitmap in the one place its code hashes to, and hands it back while code and
 * shape still match.
 */
#include "platform/fonts/glyph_cache.h"

#include <cstring>
#include <new>

namespace q {

const uint8_t* GlyphCache::find(uint16_t code, int32_t stride, int32_t height) const {
    if (!bits_ || stride != stride_ || height != height_) return nullptr;
    const size_t place = place_of(code);
    // 32 codes share each place, so the stored code decides whether these bits belong to this
    // character.
    return kept_[place] == uint32_t(code) + 1 ? bits_.get() + place * bytes() : nullptr;
}

void GlyphCache::keep(uint16_t code, const MonoBitmap& drawn) {
    if (drawn.stride <= 0 || drawn.height <= 0 || !drawn.bits || no_room_) return;
    if (!bits_) {
        // The shape must be set before the allocation, as bytes() is computed from it.
        stride_ = drawn.stride;
        height_ = drawn.height;
        bits_.reset(new (std::nothrow) uint8_t[kPlaces * bytes()]);
        if (!bits_) {  // no room for a cache: glyphs are drawn as before
            no_room_ = true;
            return;
        }
    }
    if (drawn.stride != stride_ || drawn.height != height_) return;
    const size_t place = place_of(code);
    std::memcpy(bits_.get() + place * bytes(), drawn.bits, bytes());
    kept_[place] = uint32_t(code) + 1;
}

}  // namespace q
