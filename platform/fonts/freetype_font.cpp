/*
 * Draws Shift-JIS characters from one FreeType face into 1-bit bitmaps whose rows run bottom-up.
 * Creation derives the cell from the face's vertical metrics and fixes the pixel size and the
 * simulated bold. Each draw first tries the glyph cache; on a miss the character goes through the
 * code table to a glyph index, is loaded into the face's glyph slot and is rendered from there as
 * an outline or an embedded bitmap.
 */
#include "platform/fonts/freetype_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <cstring>

namespace q {
namespace {

constexpr int32_t kMaxHeight = 1000;

// a * b / c rounded to nearest, for positive c.
int32_t mul_div_round(int64_t a, int64_t b, int64_t c) { return int32_t((2 * a * b + c) / (2 * c)); }

FaceVerticals face_verticals(FT_Face face) {
    FaceVerticals v;
    v.units_per_em = face->units_per_EM;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType reports version 0xFFFF for a face without an OS/2 table. That case, and Windows
    // values that add up to nothing, fall back to the horizontal header.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        v.ascent = os2->usWinAscent;
        v.descent = os2->usWinDescent;
    } else {
        v.ascent = face->ascender;
        // The header counts the descender as negative below the baseline, so its sign is turned to
        // match the OS/2 value.
        v.descent = -face->descender;
    }
    return v;
}

void set_pixel(MonoBitmap& t, int32_t x, int32_t top_down_row) {
    if (x < 0 || x >= t.width || top_down_row < 0 || top_down_row >= t.height) return;
    // The leftmost pixel is a byte's high bit. In a bitmap 24 rows high, x = 10 on screen row 0
    // sets 0x20 in byte 1 of stored row 23.
    t.bits[size_t(t.height - 1 - top_down_row) * size_t(t.stride) + size_t(x >> 3)] |= uint8_t(0x80 >> (x & 7));
}

// Simulated bold: every text pixel also sets its right neighbour.
void overstrike(MonoBitmap& t) {
    for (int32_t y = 0; y < t.height; ++y) {
        uint8_t* row = t.bits + size_t(y) * size_t(t.stride);
        uint8_t carry = 0;
        for (int32_t b = 0; b < t.stride; ++b) {
            uint8_t v = row[b];
            // The carry brings the previous byte's last pixel across: 0x01 0x00 becomes 0x01 0x80.
            // It is taken from the byte as it was before, so a pixel spreads by one place only.
            row[b] = uint8_t(v | (v >> 1) | carry);
            carry = uint8_t((v & 1) << 7);
        }
    }
}

}  // namespace

// With units_per_em 2000, ascent 1800 and descent 600, height 24 gives ascent 18, descent 6 and em
// 20; height -24 gives em 24, ascent 22, descent 7 and height 29. A height of 0 or beyond
// kMaxHeight is refused and `out` stays untouched.
bool cell_metrics(const FaceVerticals& v, int32_t height, FontMetrics& out) {
    const int32_t span = v.ascent + v.descent;
    if (v.units_per_em <= 0 || v.ascent < 0 || v.descent < 0 || span <= 0) return false;
    if (height == 0 || height > kMaxHeight || height < -kMaxHeight) return false;
    if (height > 0) {
        out.height = height;
        out.ascent = mul_div_round(height, v.ascent, span);
        // Taken as the remainder, not rounded by itself, so that both parts add up to exactly the
        // requested height.
        out.descent = height - out.ascent;
        out.em = mul_div_round(height, v.units_per_em, span);
    } else {
        out.em = -height;
        out.ascent = mul_div_round(out.em, v.ascent, v.units_per_em);
        out.descent = mul_div_round(out.em, v.descent, v.units_per_em);
        out.height = out.ascent + out.descent;
    }
    // A tall span at a tiny height can round the em down to 0.
    if (out.em < 1) out.em = 1;
    return true;
}

Result<std::unique_ptr<Font>> FreeTypeFont::create(FT_Library library, FT_Face face, const SjisUnicodeTable& table,
                                                   const FontRequest& request, std::string family) {
    // The font owns the face from here on, so the error returns below close it through the
    // destructor.
    std::unique_ptr<FreeTypeFont> font(new FreeTypeFont(library, face, table, std::move(family)));
    if (!FT_IS_SCALABLE(face)) {
        return Error{"font: \"" + font->family_ + "\" has no outlines"};
    }
    if (!cell_metrics(face_verticals(face), request.height, font->metrics_)) {
        return Error{"font: \"" + font->family_ + "\" cannot be made " + std::to_string(request.height) + " pixels high"};
    }
    // A width of 0 tells FreeType to use the height for both.
    if (FT_Error e = FT_Set_Pixel_Sizes(face, 0, FT_UInt(font->metrics_.em))) {
        return Error{"font: \"" + font->family_ + "\" cannot be scaled (FreeType error " + std::to_string(e) + ")"};
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    // A face with a bold style of its own is not thickened a second time.
    font->embolden_ = request.weight >= 600 && !(face->style_flags & FT_STYLE_FLAG_BOLD);
    return std::unique_ptr<Font>(std::move(font));
}

FreeTypeFont::~FreeTypeFont() { FT_Done_Face(face_); }

void FreeTypeFont::draw(const uint8_t* chr, size_t length, MonoBitmap& target) {
    // Other lengths do not fit the 16-bit cache key; the table has no character for them, so the
    // cell comes out blank.
    if (length == 0 || length > 2) {
        draw_glyph(chr, length, target);
        return;
    }
    const uint16_t code = length == 2 ? uint16_t(chr[0] << 8 | chr[1]) : chr[0];
    // Size and boldness need no place in the key, since both are fixed at creation. The kept bits
    // already include the overstrike.
    if (const uint8_t* kept = cache_.find(code, target.stride, target.height)) {
        std::memcpy(target.bits, kept, size_t(target.stride) * size_t(target.height));
        return;
    }
    draw_glyph(chr, length, target);
    cache_.keep(code, target);
}

void FreeTypeFont::draw_glyph(const uint8_t* chr, size_t length, MonoBitmap& target) {
    // Clearing comes first because set_pixel only adds bits, and because the early returns below
    // must leave a blank cell.
    std::memset(target.bits, 0, size_t(target.stride) * size_t(target.height));
    const char32_t cp = table_.lookup(chr, length);
    if (cp == 0) return;
    const FT_UInt index = FT_Get_Char_Index(face_, cp);
    if (index == 0 || FT_Load_Glyph(face_, index, FT_LOAD_TARGET_MONO)) return;
    if (face_->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        draw_outline(target);
    } else if (face_->glyph->format == FT_GLYPH_FORMAT_BITMAP) {
        draw_bitmap(target);
    }
    if (embolden_) overstrike(target);
}

// Rasterises the outline straight into the target: a negative pitch tells the
// rasteriser that rows run bottom-up from the buffer's start.
void FreeTypeFont::draw_outline(MonoBitmap& target) {
    FT_Outline& outline = face_->glyph->outline;
    // The rasteriser counts y upwards from the bottom row, in 1/64 pixel. For a target 24 high and
    // ascent 18 the baseline moves up 6 pixels, or 384 units.
    FT_Outline_Translate(&outline, 0, FT_Pos(target.height - metrics_.ascent) * 64);
    FT_Bitmap bitmap{};
    bitmap.rows = unsigned(target.height);
    bitmap.width = unsigned(target.width);
    bitmap.pitch = -target.stride;
    bitmap.buffer = target.bits;
    bitmap.num_grays = 2;
    bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
    FT_Outline_Get_Bitmap(library_, &outline, &bitmap);
}

// An embedded bitmap of the face at this size, copied pixel by pixel.
void FreeTypeFont::draw_bitmap(MonoBitmap& target) {
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& b = slot->bitmap;
    if (b.pitch <= 0 || !b.buffer) return;
    // bitmap_top is the distance from the baseline up to the bitmap's first row: ascent 18 and
    // bitmap_top 15 start on row 3. set_pixel drops whatever falls outside the cell.
    const int32_t top = metrics_.ascent - slot->bitmap_top;
    for (unsigned y = 0; y < b.rows; ++y) {
        const uint8_t* row = b.buffer + size_t(y) * size_t(b.pitch);
        for (unsigned x = 0; x < b.width; ++x) {
            bool on = b.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1
                      : b.pixel_mode == FT_PIXEL_MODE_GRAY ? row[x] >= 128
                                                           : false;
            if (on) set_pixel(target, slot->bitmap_left + int32_t(x), top + int32_t(y));
        }
    }
}

}  // namespace q
