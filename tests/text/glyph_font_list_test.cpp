// The faces offered by the option dialog.
#include <gtest/gtest.h>

#include "engine/text/glyph_font_list.h"
#include "text/glyph_fakes.h"

namespace q {
namespace {

TEST(GlyphFontList, OnlyFixedPitchOutlineFacesWithPlainNames) {
    test::ListingService fonts;
    fonts.listed = {
        {"\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e", true, true},       // ＭＳ ゴシック
        {"@\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e", true, true},      // its vertical variant
        {"\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e", true, false},  // ＭＳ Ｐゴシック
        {"Terminal", false, true},                                               // not an outline font
        {"$Dollar", true, true},
        {"IPAGothic", true, true},
        {"\x82\x6c\x82\x72 \x96\xbe\x92\xa9", true, true},                      // ＭＳ 明朝
        {"IPAGothic", true, true},                                               // reported twice
        {"", true, true},
    };
    std::vector<std::string> list = {"left over"};
    option_font_list(fonts, list);
    EXPECT_EQ(fonts.asked_charset, 128);
    EXPECT_EQ(list, (std::vector<std::string>{"IPAGothic", "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e",
                                              "\x82\x6c\x82\x72 \x96\xbe\x92\xa9"}));
}

}  // namespace
}  // namespace q
