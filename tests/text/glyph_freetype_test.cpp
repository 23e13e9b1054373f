// Real faces through FreeType and fontconfig: lookup of the Windows face names,
// the cell, and the shapes of a few glyphs. Needs the IPA fonts
// (fonts-ipafont-gothic, fonts-ipafont-mincho).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/text/glyph_font_list.h"
#include "engine/text/glyph_work.h"
#include "platform/fonts/font_lookup.h"
#include "platform/fonts/freetype_font.h"
#include "platform/fonts/freetype_font_service.h"
#include "platform/fonts/sjis_unicode.h"

namespace q {
namespace {

// Shift-JIS spellings.
const char kMsGothic[] = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";          // ＭＳ ゴシック
// Each Shift-JIS trail byte is written as its own escape, even where it is a plain letter. A hex
// escape takes in as many hex digits as follow it, so \x83\x62 spelled as \x83 and a literal b
// would be read as one oversized escape.
const char kMsPGothic[] = "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ Ｐゴシック
const char kIpaGothicSjis[] = "IPA\x83\x53\x83\x56\x83\x62\x83\x4e";                    // IPAゴシック

// Needs the fixed and the proportional face of both styles. A machine with part of the set counts
// as not having the fonts, because the expected families below name all four.
bool ipa_fonts_installed(const FontLookup& lookup) {
    return lookup.has_family("IPAGothic") && lookup.has_family("IPAPGothic") && lookup.has_family("IPAMincho") &&
           lookup.has_family("IPAPMincho");
}

// This is a macro because GTEST_SKIP returns from the function it is expanded in. Expanded in a
// test body, it ends that test.
#define REQUIRE_IPA_FONTS(lookup) \
    if (!ipa_fonts_installed(lookup)) GTEST_SKIP() << "the IPA fonts are not installed"

TEST(FontLookup, WindowsFaceNamesAndInstalledNames) {
    FontLookup lookup;
    ASSERT_TRUE(lookup.ready());
    REQUIRE_IPA_FONTS(lookup);
    struct Case {
        const char* name;  // UTF-8
        FaceMatch match;
        const char* family;
        bool fixed;
    };
    // The row "ms  gothic" shows that letter case and doubled spaces do not matter. "IPAPMincho"
    // is found by its ASCII name, yet the family comes back under its Japanese name, so the two
    // spellings must not be compared directly.
    const Case cases[] = {
        {"ＭＳ ゴシック", FaceMatch::Alias, "IPAゴシック", true},
        {"MS Gothic", FaceMatch::Alias, "IPAゴシック", true},
        {"ms  gothic", FaceMatch::Alias, "IPAゴシック", true},
        {"ＭＳ Ｐゴシック", FaceMatch::Alias, "IPA Pゴシック", false},
        {"MS UI Gothic", FaceMatch::Alias, "IPA Pゴシック", false},
        {"ＭＳ 明朝", FaceMatch::Alias, "IPA明朝", true},
        {"MS PMincho", FaceMatch::Alias, "IPA P明朝", false},
        {"IPAPMincho", FaceMatch::Installed, "IPA P明朝", false},
        {"IPAゴシック", FaceMatch::Installed, "IPAゴシック", true},
        {"No Such Face", FaceMatch::Fallback, "IPAゴシック", true},
        {"DejaVu Sans", FaceMatch::Fallback, "IPAゴシック", true},  // installed, but no Japanese
        {"", FaceMatch::Fallback, "IPAゴシック", true},
    };
    for (const Case& c : cases) {
        FaceFile file;
        FaceMatch match;
        // Resolving succeeds for unknown and empty names too, so a caller learns of a substitution
        // from the match value and not from the result.
        ASSERT_TRUE(lookup.resolve(c.name, 400, file, match)) << c.name;
        EXPECT_EQ(match, c.match) << c.name;
        EXPECT_EQ(file.family, c.family) << c.name;
        EXPECT_EQ(file.fixed_pitch, c.fixed) << c.name;
        EXPECT_FALSE(file.path.empty()) << c.name;
    }
}

// An alias such as MS Gothic is an expected substitution and gives no warning. With DejaVu Sans
// installed, the five opens below give two warnings: one for the missing face, though it is asked
// for twice, and one for the face without Japanese.
TEST(FontService, WarnsOnceForEachFaceThatIsStoodInFor) {
    FontLookup lookup;
    REQUIRE_IPA_FONTS(lookup);
    std::vector<std::string> warnings;
    // The callback copies each text because a string_view does not own its characters. The vector
    // is captured by reference and declared before the service, so it outlives the callback.
    auto fonts = make_freetype_font_service([&](std::string_view w) { warnings.emplace_back(w); });
    FontRequest request;
    request.height = 40;
    for (const char* face : {kMsGothic, "No Such Face", "No Such Face", "DejaVu Sans", kMsGothic}) {
        request.face = face;
        auto font = fonts->open(request);
        ASSERT_TRUE(font) << face << ": " << font.message();
        EXPECT_EQ((*font)->family(), "IPAゴシック") << face;
    }
    ASSERT_EQ(warnings.size(), lookup.has_family("DejaVu Sans") ? 2u : 1u);
    EXPECT_EQ(warnings[0], "font: font \"No Such Face\" is not installed; using \"IPAゴシック\" instead");
    if (warnings.size() > 1) {
        EXPECT_EQ(warnings[1], "font: font \"DejaVu Sans\" has no Japanese characters; using \"IPAゴシック\" instead");
    }
}

TEST(FontService, RejectsHeightsNoCellCanHave) {
    FontLookup lookup;
    REQUIRE_IPA_FONTS(lookup);
    auto fonts = make_freetype_font_service([](std::string_view) {});
    // Zero gives no cell at all, and the size limit holds for both signs, since a negative height
    // is a valid request for an em height.
    for (int32_t height : {0, 5000, -5000}) {
        FontRequest request;
        request.face = kMsGothic;
        request.height = height;
        auto font = fonts->open(request);
        ASSERT_FALSE(font) << height;
        EXPECT_NE(font.message().find("pixels high"), std::string::npos) << font.message();
    }
}

// Families come back with Shift-JIS names, one entry per name. The option list is then built from
// the same service and leaves out the proportional IPA faces.
TEST(FontService, ListsJapaneseFamiliesOnceWithTheirPitch) {
    FontLookup lookup;
    REQUIRE_IPA_FONTS(lookup);
    auto fonts = make_freetype_font_service([](std::string_view) {});
    std::vector<FontFamily> families;
    fonts->families(kShiftJisCharset, families);
    auto count = [&](const std::string& name) {
        return std::count_if(families.begin(), families.end(), [&](const FontFamily& f) { return f.name == name; });
    };
    EXPECT_EQ(count(kIpaGothicSjis), 1);  // two files carry it
    for (const FontFamily& f : families) {
        if (f.name == kIpaGothicSjis) {
            EXPECT_TRUE(f.fixed_pitch && f.outline);
        }
        if (f.name == "IPA P\x83\x53\x83\x56\x83\x62\x83\x4e") {
            EXPECT_FALSE(f.fixed_pitch);
        }
        // Position 0 means the name starts with the text. A name without it gives npos, which
        // passes as well.
        EXPECT_NE(f.name.find("DejaVu"), 0u) << "DejaVu has no Japanese";
    }
    std::vector<std::string> offered;
    option_font_list(*fonts, offered);
    EXPECT_NE(std::find(offered.begin(), offered.end(), kIpaGothicSjis), offered.end());
    EXPECT_NE(std::find(offered.begin(), offered.end(), "IPA\x96\xbe\x92\xa9"), offered.end());  // IPA明朝
    // Searching backwards from position 0 tests the start of the name alone, so this rejects "IPA
    // P..." but lets "IPA" followed directly by Japanese text through.
    for (const std::string& name : offered) EXPECT_NE(name.rfind("IPA P", 0), 0u) << name;

    std::vector<FontFamily> western;
    fonts->families(0, western);
    EXPECT_TRUE(western.empty());
}

// The message font for S, opened through the service as the engine opens it.
class RealGlyphs : public ::testing::Test {
protected:
    void open(int glyph_size, const char* face = kMsGothic) {
        if (!ipa_fonts_installed(lookup_)) GTEST_SKIP() << "the IPA fonts are not installed";
        // The sizes must be set up before the font is made: setting up drops the current font, and
        // the requested height follows from the size. For 24 the font is 48 pixels high while the
        // bitmap side is 52.
        set_up_glyph_work(work_, glyph_size);
        Status made = create_message_font(work_, *fonts_, face);
        ASSERT_TRUE(made) << made.message();
    }
    // Ink box of the level map, rows counted from the top.
    struct Box {
        // The start values lie outside any map used here, so the first inked level replaces all
        // four edges. A blank map keeps them, and its width then works out as -1 - 1000 + 1 =
        // -1000, which fails the minimum size checks.
        int left = 1000, right = -1, top = 1000, bottom = -1, inked = 0, partial = 0;
    };
    Box ink() const {
        Box b;
        const LevelMap& m = work_.map;
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                uint8_t v = m.at(x, y);
                if (!v) continue;
                // Row 0 of the map is the bottom one. In a map 20 high, y = 19 becomes row 0 and y
                // = 0 becomes row 19.
                const int top_down = m.height - 1 - y;
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, top_down);
                b.bottom = std::max(b.bottom, top_down);
                ++b.inked;
                // Level 4 means that all four pixels of the 2 x 2 block are set, so levels 1 to 3
                // mark smoothed edges.
                b.partial += v < 4;
            }
        return b;
    }

    FontLookup lookup_;
    std::unique_ptr<FontService> fonts_ = make_freetype_font_service([](std::string_view) {});
    // Declared after the service, so the font it holds is destroyed before the service that opened
    // it.
    GlyphWork work_;
};

TEST_F(RealGlyphs, CellFillsTheBitmapHeight) {
    for (int size : {16, 20, 24, 26}) {
        open(size);
        const FontMetrics& m = work_.font->metrics();
        EXPECT_EQ(m.height, 2 * size);
        EXPECT_EQ(m.ascent + m.descent, 2 * size);
        EXPECT_GT(m.ascent, m.descent);
        // The em may be smaller than the cell when a face's ascent and descent exceed its em, but
        // not by a quarter or more. For size 20 it must be 31 to 40.
        EXPECT_GT(m.em, 2 * size * 3 / 4);
        EXPECT_LE(m.em, 2 * size);
    }
}

// あ fills most of its 20 x 20 cell with smoothed edges.
TEST_F(RealGlyphs, HiraganaA) {
    open(20);
    rasterise_full_width(work_, 0x82, 0xA0);
    ASSERT_EQ(work_.map.width, 20);
    ASSERT_EQ(work_.map.height, 20);
    const Box b = ink();
    EXPECT_GE(b.right - b.left + 1, 14);
    EXPECT_GE(b.bottom - b.top + 1, 14);
    EXPECT_GE(b.left, 0);
    EXPECT_LT(b.bottom, 20);
    // Of the 400 levels, 67 to 265 must be inked. This rules out both a nearly empty cell and a
    // filled block.
    EXPECT_GT(b.inked, 20 * 20 / 6);
    EXPECT_LT(b.inked, 20 * 20 * 2 / 3);
    EXPECT_GT(b.partial, 10);  // edges are smoothed
}

// A sits on the baseline inside its half-width cell; g goes below it.
TEST_F(RealGlyphs, LatinLettersSitOnTheBaseline) {
    open(20);
    // The ascent is in bitmap pixels and the map has half as many rows. An ascent of 34 gives row
    // 17, so the A may end in rows 15 to 17 and the g must reach row 18 or lower.
    const int baseline = work_.font->metrics().ascent / 2;  // first level-map row below the baseline
    rasterise_half_width(work_, 'A');
    ASSERT_EQ(work_.map.width, 10);
    const Box a = ink();
    EXPECT_GE(a.right - a.left + 1, 6);
    EXPECT_GE(a.bottom - a.top + 1, 10);
    EXPECT_NEAR(a.bottom, baseline - 1, 1);
    EXPECT_GT(a.top, 0);
    rasterise_half_width(work_, 'g');
    EXPECT_GT(ink().bottom, baseline);
}

// A 24-pixel size is drawn by the 26-pixel procedure with the glyph inside
// the top-left 24 x 24 of its map.
TEST_F(RealGlyphs, TwentyFourPixelGlyphFitsItsCell) {
    open(24);
    const int codes[][2] = {{0x82, 0xA0}, {0x81, 0x79}, {0x81, 0x7A}, {0x88, 0x9F}};  // あ【】亜
    for (const auto& c : codes) {
        rasterise_full_width(work_, uint8_t(c[0]), uint8_t(c[1]));
        // The map keeps the procedure's width of 26, so the last two columns and rows must stay
        // empty for a 24-pixel glyph.
        ASSERT_EQ(work_.map.width, 26);
        const Box b = ink();
        EXPECT_GE(b.top, 0);
        EXPECT_LE(b.bottom, 23);
        EXPECT_LE(b.right, 23);
        EXPECT_GE(b.bottom - b.top + 1, 16);
    }
}

// Spaces, codes without a character and a lone lead byte draw nothing, also
// right after a glyph that did.
TEST_F(RealGlyphs, BlankCodesDrawNothing) {
    open(20);
    struct Case {
        uint8_t a, b;
        bool full;
    };
    // In order: a half-width space, the full-width space, a two-byte code with no character, a
    // lead byte without its trail byte, and a single byte with no character.
    const Case cases[] = {{' ', 0, false}, {0x81, 0x40, true}, {0x85, 0x40, true}, {0x82, 0, false}, {0xFD, 0, false}};
    for (const Case& c : cases) {
        // Inks the map first, so a draw that returned early without clearing would leave this
        // glyph behind and be caught.
        rasterise_full_width(work_, 0x88, 0x9F);
        ASSERT_GT(ink().inked, 0);
        if (c.full) rasterise_full_width(work_, c.a, c.b); else rasterise_half_width(work_, c.a);
        EXPECT_EQ(ink().inked, 0) << std::hex << int(c.a) << " " << int(c.b);
    }
}

// Bold is the normal weight overstruck: all of it and more.
TEST_F(RealGlyphs, BoldCoversTheNormalWeight) {
    if (!ipa_fonts_installed(lookup_)) GTEST_SKIP() << "the IPA fonts are not installed";
    FontRequest request;
    request.face = kMsPGothic;
    request.height = 24;
    auto normal = fonts_->open(request);
    ASSERT_TRUE(normal) << normal.message();
    request.weight = kWeightBold;
    auto bold = fonts_->open(request);
    ASSERT_TRUE(bold) << bold.message();
    // A row of 24 pixels needs 3 bytes and is padded to 4. The arrays start uninitialised and the
    // loop below compares all 96 bytes, so draw has to set the padding as well.
    uint8_t a[24 * 4], b[24 * 4];
    MonoBitmap na{a, 24, 24, 4}, nb{b, 24, 24, 4};
    const uint8_t chr[] = {0x8E, 0x9A};  // 字
    (*normal)->draw(chr, 2, na);
    (*bold)->draw(chr, 2, nb);
    int normal_ink = 0, bold_ink = 0;
    for (size_t i = 0; i < sizeof a; ++i) {
        // Picks out pixels set in the normal weight but missing from the bold one.
        EXPECT_EQ(a[i] & ~b[i], 0) << i;
        normal_ink += __builtin_popcount(a[i]);
        bold_ink += __builtin_popcount(b[i]);
    }
    EXPECT_GT(normal_ink, 20);
    EXPECT_GT(bold_ink, normal_ink + 10);
}

// A glyph drawn again comes from the font's cache: the same bits as a font that
// draws it for the first time, whatever was drawn in between (characters that
// share a place in the cache, a bitmap of another shape, bold).
TEST_F(RealGlyphs, GlyphsDrawnAgainAreTheBitsDrawnTheFirstTime) {
    if (!ipa_fonts_installed(lookup_)) GTEST_SKIP() << "the IPA fonts are not installed";
    for (int32_t weight : {kWeightNormal, kWeightBold}) {
        FontRequest request;
        request.face = kMsGothic;
        request.height = 40;
        request.weight = weight;
        auto cached = fonts_->open(request);
        ASSERT_TRUE(cached) << cached.message();
        // Every full-width character of rows 0x82-0x88 and the half-width ones,
        // twice over: more characters than the cache has places.
        std::vector<std::vector<uint8_t>> codes;
        // Seven lead bytes with 188 trail bytes each give 1316 codes, as 0x7F is not a valid trail
        // byte. The 95 half-width characters bring the total to 1411.
        for (int lead = 0x82; lead <= 0x88; ++lead)
            for (int trail = 0x40; trail <= 0xFC; ++trail)
                if (trail != 0x7F) codes.push_back({uint8_t(lead), uint8_t(trail)});
        for (int c = 0x20; c < 0x7F; ++c) codes.push_back({uint8_t(c)});
        std::vector<uint8_t> first(size_t(40) * 8), again(first.size()), fresh(first.size()), other(size_t(20) * 4);
        MonoBitmap fm{first.data(), 40, 40, 8}, am{again.data(), 40, 40, 8}, om{other.data(), 20, 20, 4};
        int compared = 0;
        for (int pass = 0; pass < 2; ++pass) {
            // A step of 7 visits 202 of the 1411 codes in each pass, 404 in both, which is where
            // the lower bound of 300 at the end comes from.
            for (size_t i = 0; i < codes.size(); i += 7) {
                const std::vector<uint8_t>& chr = codes[i];
                (*cached)->draw(chr.data(), chr.size(), fm);
                (*cached)->draw(chr.data(), chr.size(), om);  // another shape in between
                (*cached)->draw(chr.data(), chr.size(), am);
                // A newly opened font has drawn nothing yet, so its bits serve as the reference
                // for both draws of the cached font.
                auto reference = fonts_->open(request);
                ASSERT_TRUE(reference);
                MonoBitmap rm{fresh.data(), 40, 40, 8};
                (*reference)->draw(chr.data(), chr.size(), rm);
                ASSERT_EQ(first, fresh) << "pass " << pass << ", code " << int(chr[0]) << " " << int(chr.back());
                ASSERT_EQ(again, fresh) << "pass " << pass << ", code " << int(chr[0]) << " " << int(chr.back());
                ++compared;
            }
        }
        EXPECT_GT(compared, 300);
    }
}

TEST(FaceCell, FromTheWindowsAscentAndDescent) {
    struct Case {
        FaceVerticals v;
        int32_t height;
        FontMetrics want;
    };
    // A positive height is the whole cell: 220 * 40 / 256 = 34.4 gives ascent 34. When ascent and
    // descent total 1160 for an em of 1000, the em becomes 40 * 1000 / 1160 = 34. A negative
    // height is the em: 27.5 and 4.5 round up to 28 and 5, so the cell is 33, one more than the
    // em.
    const Case cases[] = {
        {{256, 220, 36}, 40, {34, 6, 40, 40}},     // ascent and descent fill the em
        {{1000, 880, 120}, 32, {28, 4, 32, 32}},
        {{2048, 1802, 246}, 52, {46, 6, 52, 52}},
        {{1000, 1000, 160}, 40, {34, 6, 40, 34}},  // taller than the em: the em shrinks
        {{256, 220, 36}, -32, {28, 5, 33, 32}},    // em height asked for
    };
    for (const Case& c : cases) {
        FontMetrics m;
        ASSERT_TRUE(cell_metrics(c.v, c.height, m));
        EXPECT_EQ(m.ascent, c.want.ascent) << c.height;
        EXPECT_EQ(m.descent, c.want.descent) << c.height;
        EXPECT_EQ(m.height, c.want.height) << c.height;
        EXPECT_EQ(m.em, c.want.em) << c.height;
    }
    FontMetrics m;
    // No cell can be worked out from a zero height, from a zero sum of ascent and descent, or from
    // a zero em.
    EXPECT_FALSE(cell_metrics({256, 220, 36}, 0, m));
    EXPECT_FALSE(cell_metrics({256, 0, 0}, 40, m));
    EXPECT_FALSE(cell_metrics({0, 220, 36}, 40, m));
}

TEST(SjisUnicode, CharactersOfCodePage932) {
    const SjisUnicodeTable table;
    struct Case {
        std::vector<uint8_t> code;
        char32_t cp;
    };
    // A result of 0 means no character. It covers an unassigned code, a lone lead byte, a bad
    // trail byte and empty input, and a NUL byte gives it too. Code 0x81 0x5F maps to the
    // full-width backslash, not the ASCII one.
    const Case cases[] = {
        {{'A'}, U'A'},          {{0xB1}, U'ｱ'},        {{0xDF}, U'ﾟ'},        {{0x82, 0xA0}, U'あ'},
        {{0x81, 0x40}, 0x3000}, {{0x88, 0x9F}, U'亜'}, {{0x87, 0x40}, U'①'},  {{0xFC, 0x4B}, 0x9ED1},
        {{0x81, 0x5F}, U'＼'},   {{0x85, 0x40}, 0},     {{0x82}, 0},           {{0x00}, 0},
        {{0x82, 0x20}, 0},      {{}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(uint32_t(table.lookup(c.code.data(), c.code.size())), uint32_t(c.cp))
            << std::hex << (c.code.empty() ? -1 : int(c.code[0]));
}

}  // namespace
}  // namespace q
