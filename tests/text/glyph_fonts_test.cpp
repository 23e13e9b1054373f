// The message font made from the game data's glyph size and the font setting.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/text/glyph_fonts.h"
#include "support/fake_platform.h"
#include "text/glyph_fakes.h"

namespace q {
namespace {

TEST(GlyphFonts, MessageFontFromTheSettingAndTheGlyphSize) {
    test::TestEngine t;
    test::ListingService fonts;
    t.eng->plat.fonts = &fonts;
    t.eng->res.config.text.glyph_size = 24;
    auto& face = t.eng->res.system_save.settings.font_face;
    std::strcpy(face.data(), "\x82\x6c\x82\x72 \x96\xbe\x92\xa9");  // ＭＳ 明朝
    Status made = create_fonts(t.eng->glyphs, t.eng->plat.fonts, t.eng->res);
    ASSERT_TRUE(made) << made.message();
    ASSERT_EQ(fonts.requests.size(), 1u);
    EXPECT_EQ(fonts.faces[0], "\x82\x6c\x82\x72 \x96\xbe\x92\xa9");
    EXPECT_EQ(fonts.requests[0].height, 48);
    EXPECT_EQ(t.eng->glyphs.bitmap.side, 52);
    EXPECT_NE(t.eng->glyphs.font, nullptr);

    // A setting that fills its field without a NUL is read to the field's end only.
    face.fill('A');
    ASSERT_TRUE(recreate_message_font(t.eng->glyphs, t.eng->plat.fonts, t.eng->res));
    EXPECT_EQ(fonts.faces[1], std::string(face.size(), 'A'));
}

TEST(GlyphFonts, WithoutAFontServiceTheTextStaysBlank) {
    test::TestEngine t;
    t.eng->res.config.text.glyph_size = 20;
    Status made = create_fonts(t.eng->glyphs, t.eng->plat.fonts, t.eng->res);
    EXPECT_FALSE(made);
    EXPECT_EQ(made.message(), "font: no font service");
    EXPECT_EQ(t.eng->glyphs.bitmap.side, 40);
    rasterise_full_width(t.eng->glyphs, 0x82, 0xA0);
    EXPECT_EQ(t.eng->glyphs.map.at(10, 10), 0);
}

}  // namespace
}  // namespace q
