// Glyph sizes, the message font's request, and one character through the work.
#include <gtest/gtest.h>

#include "engine/text/glyph_work.h"
#include "text/glyph_fakes.h"

namespace q {
namespace {

TEST(GlyphWork, SizeRules) {
    struct Case {
        int glyph_size;
        int procedure;  // map side of the procedure used
        int rendered;   // size glyphs are drawn at
        int font_height;
        int bitmap_side;
    };
    const Case cases[] = {
        {16, 16, 16, 32, 32}, {20, 20, 20, 40, 40}, {26, 26, 26, 52, 52}, {24, 26, 24, 48, 52},
        {18, 26, 18, 36, 52}, {32, 26, 26, 52, 52}, {0, 26, 26, 52, 52},  {255, 26, 26, 52, 52},
    };
    for (const Case& c : cases) {
        test::ListingService fonts;
        GlyphWork work;
        set_up_glyph_work(work, c.glyph_size);
        ASSERT_TRUE(create_message_font(work, fonts, "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e"));
        EXPECT_EQ(procedure_size(work.procedure), c.procedure) << "S = " << c.glyph_size;
        EXPECT_EQ(work.rendered, c.rendered) << "S = " << c.glyph_size;
        EXPECT_EQ(work.bitmap.side, c.bitmap_side) << "S = " << c.glyph_size;
        ASSERT_EQ(fonts.requests.size(), 1u);
        EXPECT_EQ(fonts.requests[0].height, c.font_height) << "S = " << c.glyph_size;
        EXPECT_EQ(fonts.requests[0].weight, 400);
        EXPECT_EQ(fonts.requests[0].charset, 128);
        EXPECT_EQ(fonts.requests[0].pitch_and_family, 0x10);
        EXPECT_EQ(fonts.faces[0], "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e");
    }
}

// Full-width characters are drawn from both bytes into the whole bitmap and
// give a P x P map; half-width ones from one byte into a P/2 x P map.
TEST(GlyphWork, RasterisesThroughTheFontIntoTheMap) {
    test::ListingService fonts;
    GlyphWork work;
    set_up_glyph_work(work, 20);
    ASSERT_TRUE(create_message_font(work, fonts, "x"));
    auto* font = new test::PaintFont(test::paint_all);
    work.font.reset(font);

    rasterise_full_width(work, 0x82, 0xA0);
    ASSERT_EQ(font->drawn.back(), "\x82\xA0");
    EXPECT_EQ(font->last_target.width, 40);
    EXPECT_EQ(font->last_target.height, 40);
    EXPECT_EQ(work.map.width, 20);
    EXPECT_EQ(work.map.height, 20);
    EXPECT_EQ(work.map.at(19, 19), 4);

    rasterise_half_width(work, 'A');
    EXPECT_EQ(font->drawn.back(), "A");
    EXPECT_EQ(work.map.width, 10);
    EXPECT_EQ(work.map.at(9, 19), 4);
}

// A font that cannot be opened keeps the old one; without any font the
// glyphs are blank rather than stale.
TEST(GlyphWork, FailedFontKeepsThePreviousOneAndNoFontDrawsBlank) {
    test::ListingService fonts;
    GlyphWork work;
    set_up_glyph_work(work, 16);
    ASSERT_TRUE(create_message_font(work, fonts, "a"));
    Font* first = work.font.get();
    fonts.fail = true;
    Status made = create_message_font(work, fonts, "b");
    EXPECT_FALSE(made);
    EXPECT_EQ(made.message(), "no font");
    EXPECT_EQ(work.font.get(), first);

    rasterise_full_width(work, 0x82, 0xA0);
    EXPECT_EQ(work.map.at(0, 0), 4);
    set_up_glyph_work(work, 16);  // a new glyph size drops the font
    EXPECT_EQ(work.font, nullptr);
    rasterise_full_width(work, 0x82, 0xA0);
    for (int y = 0; y < work.map.height; ++y)
        for (int x = 0; x < work.map.width; ++x) ASSERT_EQ(work.map.at(x, y), 0);
}

}  // namespace
}  // namespace q
