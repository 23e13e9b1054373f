/*
 * Rasterises a character in two steps: the font draws it at double size into a 1-bit bitmap, and
 * reduce_glyph turns each 2 x 2 block into one level. Bitmap and map are reused, so a result lasts
 * only until the next character. set_up_glyph_work must run before create_message_font, which
 * reads the rendered size.
 */
#include "engine/text/glyph_work.h"

#include "engine/text/glyph_size.h"

namespace q {
namespace {

constexpr uint8_t kMessagePitchAndFamily = 0x10;

void rasterise(GlyphWork& work, const uint8_t* chr, size_t length, GlyphWidth width) {
    if (work.font) {
        MonoBitmap target = work.bitmap.view();
        work.font->draw(chr, length, target);
    } else {
        // A blank bitmap reduces to level 0 everywhere, so callers need no separate path for a
        // missing font.
        work.bitmap.bits.fill(0);
    }
    reduce_glyph(work.procedure, width, work.bitmap, work.map);
}

}  // namespace

void set_up_glyph_work(GlyphWork& work, int glyph_size) {
    work.glyph_size = glyph_size;
    work.rendered = rendered_glyph_size(glyph_size);
    work.procedure = glyph_procedure(glyph_size);
    work.bitmap.set_up(work.procedure);
    work.map = LevelMap{};
    work.font.reset();
}

Status create_message_font(GlyphWork& work, FontService& fonts, std::string_view face) {
    FontRequest request;
    request.face = face;
    // Two font rows feed one map row: rendered size 20 asks for a height of 40.
    request.height = 2 * work.rendered;
    request.weight = kWeightNormal;
    request.charset = kShiftJisCharset;
    request.pitch_and_family = kMessagePitchAndFamily;
    Result<std::unique_ptr<Font>> font = fonts.open(request);
    if (!font) return font.error();
    work.font = std::move(*font);
    return {};
}

void rasterise_full_width(GlyphWork& work, uint8_t lead, uint8_t trail) {
    const uint8_t chr[2] = {lead, trail};
    rasterise(work, chr, 2, GlyphWidth::Full);
}

void rasterise_half_width(GlyphWork& work, uint8_t chr) { rasterise(work, &chr, 1, GlyphWidth::Half); }

}  // namespace q
