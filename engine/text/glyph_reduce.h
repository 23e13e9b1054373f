// The 2 x 2 reduction of a glyph bitmap into its level map.
#pragma once
#include "engine/text/glyph_bitmap.h"

namespace q {

enum class GlyphWidth : uint8_t { Full = 0, Half = 1 };

// Fills `map` from the bitmap, which must be set up for procedure `p`.
void reduce_glyph(GlyphProcedure p, GlyphWidth width, const GlyphBitmap& bitmap, LevelMap& map);

}  // namespace q
