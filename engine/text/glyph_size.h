// Glyph sizes. The game data gives the glyph size S; glyphs are rasterised by
// one of three procedures with fixed bounds, for 16, 20 and 26 pixels. Sizes
// other than 16 and 20 use the 26-pixel one.
#pragma once
#include <cstdint>

namespace q {

enum class GlyphProcedure : uint8_t { Size16 = 0, Size20 = 1, Size26 = 2 };
constexpr int kGlyphProcedures = 3;
constexpr int kLargestGlyph = 26;

constexpr GlyphProcedure glyph_procedure(int glyph_size) {
    return glyph_size == 16 ? GlyphProcedure::Size16
         : glyph_size == 20 ? GlyphProcedure::Size20
                            : GlyphProcedure::Size26;
}

// Side of the level map of a full-width glyph: 16, 20 or 26.
constexpr int procedure_size(GlyphProcedure p) {
    return p == GlyphProcedure::Size16 ? 16 : p == GlyphProcedure::Size20 ? 20 : 26;
}

// The size glyphs are drawn at: S itself while it fits the procedure's bitmap
// (1-26), else 26. The message font's cell is twice this.
constexpr int rendered_glyph_size(int glyph_size) {
    return glyph_size >= 1 && glyph_size <= kLargestGlyph ? glyph_size : kLargestGlyph;
}

}  // namespace q
