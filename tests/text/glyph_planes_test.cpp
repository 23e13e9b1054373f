// Page and name cells rasterised into glyph planes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/text/glyph_planes.h"
#include "text/glyph_fakes.h"

namespace q {
namespace {

TextCell cell(CellKind kind, uint8_t a = 0, uint8_t b = 0) {
    TextCell c;
    c.kind = kind;
    c.chr[0] = a;
    c.chr[1] = b;
    return c;
}

// Work whose font fills its whole bitmap, so every glyph is a solid block of
// its written cell.
GlyphWork solid_work(int glyph_size, test::PaintFont** font_out = nullptr) {
    GlyphWork work;
    set_up_glyph_work(work, glyph_size);
    auto* font = new test::PaintFont(test::paint_all);
    work.font.reset(font);
    if (font_out) *font_out = font;
    return work;
}

// The plane as a top-down grid of 0/1 (coverage 255 / 0); other values fail.
std::vector<std::string> picture(const GlyphPlane& plane) {
    std::vector<std::string> rows;
    for (int y = plane.height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < plane.width; ++x) {
            uint8_t v = plane.at(x, y);
            row += v == 255 ? '#' : v == 0 ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Counts the '#' in a rectangle of the picture and everywhere.
int solid(const std::vector<std::string>& p, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) n += p[size_t(y)][size_t(x)] == '#';
    return n;
}
int solid(const std::vector<std::string>& p) { return solid(p, 0, 0, int(p[0].size()), int(p.size())); }

// S = 16, two full-width columns a line (W = 2, 4 cells), two lines shown.
TEST(GlyphPlanes, PageCellsLandAtTheirColumnsAndLines) {
    test::PaintFont* font = nullptr;
    GlyphWork work = solid_work(16, &font);
    const PageGrid grid{4, 17, 2};
    GlyphPlane plane;
    plane.resize(8 * 4, 2 * 17);
    plane.bytes[31] = 99;  // stale content in the gap below the last line
    const std::vector<TextCell> cells = {
        cell(CellKind::Full, 0x82, 0xA0), cell(CellKind::Empty),  // 0-1: full-width
        cell(CellKind::Half, 'A'),                                // 2: half-width
        cell(CellKind::Blank),                                    // 3: space
        cell(CellKind::Empty), cell(CellKind::Empty),             // 4-5: an empty cell (full-width space)
        cell(CellKind::Full, 0x88, 0x9F), cell(CellKind::Empty),  // 6-7: line 2, column 2
        cell(CellKind::Full, 0x82, 0xA2), cell(CellKind::Empty),  // 8-9: a third line, not shown
    };
    uint32_t laid_out = 0, revealed = 7;
    rasterise_page_cells(work, cells, uint32_t(cells.size()), grid, laid_out, revealed, plane);
    EXPECT_EQ(laid_out, 10u);
    EXPECT_EQ(revealed, 0u);
    const auto p = picture(plane);
    EXPECT_EQ(solid(p, 0, 0, 16, 16), 256);   // あ
    EXPECT_EQ(solid(p, 16, 0, 8, 16), 128);   // A
    EXPECT_EQ(solid(p, 16, 17, 16, 16), 256); // 亜
    EXPECT_EQ(solid(p), 256 + 128 + 256);     // nothing else: no blank, empty or third-line glyph
    EXPECT_EQ(p[33][31], '.');
    EXPECT_EQ(font->drawn, (std::vector<std::string>{"\x82\xA0", "A", "\x88\x9F"}));
}

// Text added to a page is rasterised from the laid-out count on; what is
// already in the plane stays.
TEST(GlyphPlanes, LaterCellsAddToThePage) {
    test::PaintFont* font = nullptr;
    GlyphWork work = solid_work(16, &font);
    const PageGrid grid{4, 17, 2};
    GlyphPlane plane;
    plane.resize(32, 34);
    std::vector<TextCell> cells = {cell(CellKind::Full, 0x82, 0xA0), cell(CellKind::Empty),
                                   cell(CellKind::Half, 'A'), cell(CellKind::Half, 'B')};
    uint32_t laid_out = 0, revealed = 0;
    rasterise_page_cells(work, cells, 2, grid, laid_out, revealed, plane);
    ASSERT_EQ(laid_out, 2u);
    revealed = 2;
    rasterise_page_cells(work, cells, 4, grid, laid_out, revealed, plane);
    EXPECT_EQ(laid_out, 4u);
    EXPECT_EQ(revealed, 2u);
    EXPECT_EQ(solid(picture(plane)), 256 + 2 * 128);
    EXPECT_EQ(font->drawn.size(), 3u);
}

// A size drawn by the 26-pixel procedure writes only its own cell: S = 24
// glyphs fill 24 x 24 (12 x 24 half-width) and never spill into the next cell.
TEST(GlyphPlanes, TwentyFourPixelGlyphsStayInTheirCells) {
    GlyphWork work = solid_work(24);
    const PageGrid grid{4, 25, 2};
    GlyphPlane plane;
    plane.resize(12 * 4, 2 * 25);
    const std::vector<TextCell> cells = {cell(CellKind::Half, 'A'), cell(CellKind::Blank),
                                         cell(CellKind::Full, 0x82, 0xA0), cell(CellKind::Empty),
                                         cell(CellKind::Full, 0x82, 0xA2)};  // 4: line 2
    uint32_t laid_out = 0, revealed = 0;
    rasterise_page_cells(work, cells, uint32_t(cells.size()), grid, laid_out, revealed, plane);
    const auto p = picture(plane);
    EXPECT_EQ(solid(p, 0, 0, 12, 24), 12 * 24);
    EXPECT_EQ(solid(p, 24, 0, 24, 24), 24 * 24);
    EXPECT_EQ(solid(p, 0, 25, 24, 24), 24 * 24);
    EXPECT_EQ(solid(p), 12 * 24 + 2 * 24 * 24);
}

// Cells past the plane's right edge or bottom are clipped, not written outside.
TEST(GlyphPlanes, GlyphsAreClippedToThePlane) {
    GlyphWork work = solid_work(20);
    const PageGrid grid{6, 21, 3};
    GlyphPlane plane;
    plane.resize(50, 30);  // narrower and lower than three lines of three columns
    std::vector<TextCell> cells(18, cell(CellKind::Empty));
    cells[4] = cell(CellKind::Full, 0x82, 0xA0);   // x 40-59: half outside
    cells[10] = cell(CellKind::Full, 0x82, 0xA0);  // line 1, x 40: rows 21-40, partly below
    cells[12] = cell(CellKind::Full, 0x82, 0xA0);  // line 2: entirely below
    uint32_t laid_out = 0, revealed = 0;
    rasterise_page_cells(work, cells, 18, grid, laid_out, revealed, plane);
    const auto p = picture(plane);
    EXPECT_EQ(solid(p, 40, 0, 10, 20), 200);
    EXPECT_EQ(solid(p, 40, 21, 10, 9), 90);
    EXPECT_EQ(solid(p), 290);
}

// A page end past the cell store stops at the store's end.
TEST(GlyphPlanes, PageEndIsBoundedByTheCells) {
    GlyphWork work = solid_work(16);
    GlyphPlane plane;
    plane.resize(32, 17);
    const std::vector<TextCell> cells = {cell(CellKind::Half, 'A')};
    uint32_t laid_out = 0, revealed = 0;
    rasterise_page_cells(work, cells, 500, PageGrid{4, 17, 1}, laid_out, revealed, plane);
    EXPECT_EQ(laid_out, 1u);
}

TEST(GlyphPlanes, NameIsOneLineFromTheTopOfAClearedPlane) {
    GlyphWork work = solid_work(20);
    GlyphPlane plane;
    plane.resize(10 * 6, 20);
    plane.bytes[55] = 99;  // stale content right of the name
    const std::vector<TextCell> cells = {cell(CellKind::Full, 0x96, 0xBC), cell(CellKind::Empty),
                                         cell(CellKind::Half, 'A'), cell(CellKind::Full, 0x91, 0x4F),
                                         cell(CellKind::Empty)};
    rasterise_name(work, cells, 5, plane);
    const auto p = picture(plane);
    EXPECT_EQ(solid(p, 0, 0, 20, 20), 400);
    EXPECT_EQ(solid(p, 20, 0, 10, 20), 200);
    EXPECT_EQ(solid(p, 30, 0, 20, 20), 400);
    EXPECT_EQ(solid(p), 1000);
    EXPECT_EQ(p[19][55], '.');
}

}  // namespace
}  // namespace q
