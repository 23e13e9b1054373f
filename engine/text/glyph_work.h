// The engine's glyph work: the message font, the glyph bitmap and the level
// map of the last rasterised character.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/text/glyph_bitmap.h"
#include "engine/text/glyph_reduce.h"
#include "platform/font_service.h"
#include "common/result.h"

namespace q {

struct GlyphWork {
    std::unique_ptr<Font> font;  // the message font; null until created
    GlyphBitmap bitmap;
    LevelMap map;
    int glyph_size = 0;  // S of the game data
    int rendered = 0;    // the size glyphs are drawn at (rendered_glyph_size)
    GlyphProcedure procedure = GlyphProcedure::Size26;
};

// Sets the glyph work up for the game data's glyph size. The message font
// depends on it and is dropped; create it again afterwards.
void set_up_glyph_work(GlyphWork& work, int glyph_size);

// (Re)creates the message font: face = the font setting (Shift-JIS), cell
// height twice the rendered glyph size, weight 400, Shift-JIS, pitch and family
// 0x10. On failure the previous font stays.
Status create_message_font(GlyphWork& work, FontService& fonts, std::string_view face);

// Rasterise one character into `work.map`: a full-width glyph of the 2-byte
// character (P x P levels) or a half-width one of the 1-byte character (P/2 x P).
// Without a font the map is clear.
void rasterise_full_width(GlyphWork& work, uint8_t lead, uint8_t trail);
void rasterise_half_width(GlyphWork& work, uint8_t chr);

}  // namespace q
