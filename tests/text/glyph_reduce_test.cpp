// The 2 x 2 reduction of the glyph bitmap into levels, for each procedure.
#include <gtest/gtest.h>

#include "engine/text/glyph_reduce.h"
#include "text/glyph_fakes.h"

namespace q {
namespace {

using test::set_bit;

struct ProcedureCase {
    int glyph_size;
    int bitmap_side;
    int full_width, half_width, map_height;
};

class ReduceByProcedure : public ::testing::TestWithParam<ProcedureCase> {};

TEST_P(ReduceByProcedure, BitmapAndMapSizes) {
    const ProcedureCase c = GetParam();
    GlyphBitmap bitmap;
    bitmap.set_up(glyph_procedure(c.glyph_size));
    EXPECT_EQ(bitmap.side, c.bitmap_side);
    EXPECT_EQ(bitmap.stride % 4, 0);
    EXPECT_GE(bitmap.stride * 8, bitmap.side);
    LevelMap map;
    reduce_glyph(glyph_procedure(c.glyph_size), GlyphWidth::Full, bitmap, map);
    EXPECT_EQ(map.width, c.full_width);
    EXPECT_EQ(map.height, c.map_height);
    reduce_glyph(glyph_procedure(c.glyph_size), GlyphWidth::Half, bitmap, map);
    EXPECT_EQ(map.width, c.half_width);
    EXPECT_EQ(map.height, c.map_height);
}

// One block set at each corner of the bitmap (the corners find row, column and
// bit-order slips): exactly the matching level is non-zero.
TEST_P(ReduceByProcedure, EachCornerBlockLandsInItsOwnLevel) {
    const ProcedureCase c = GetParam();
    const GlyphProcedure p = glyph_procedure(c.glyph_size);
    const int last = c.map_height - 1;
    const int corners[][2] = {{0, 0}, {last, 0}, {0, last}, {last, last}, {c.half_width - 1, last / 2}};
    for (const auto& corner : corners) {
        const int column = corner[0], row = corner[1];
        GlyphBitmap bitmap;
        bitmap.set_up(p);
        MonoBitmap view = bitmap.view();
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) set_bit(view, 2 * column + dx, 2 * row + dy);
        LevelMap map;
        reduce_glyph(p, GlyphWidth::Full, bitmap, map);
        for (int y = 0; y < map.height; ++y)
            for (int x = 0; x < map.width; ++x)
                ASSERT_EQ(map.at(x, y), (x == column && y == row) ? 4 : 0)
                    << "block at column " << column << " row " << row << ", level at " << x << "," << y;
    }
}

// A half-width glyph reads only the left half of the bitmap.
TEST_P(ReduceByProcedure, HalfWidthReadsTheLeftHalfOnly) {
    const ProcedureCase c = GetParam();
    const GlyphProcedure p = glyph_procedure(c.glyph_size);
    GlyphBitmap bitmap;
    bitmap.set_up(p);
    MonoBitmap view = bitmap.view();
    const int edge = 2 * c.half_width;  // first pixel column right of the half cell
    for (int y = 0; y < bitmap.side; ++y) {
        set_bit(view, edge - 1, y);
        for (int x = edge; x < bitmap.side; ++x) set_bit(view, x, y);
    }
    LevelMap map;
    reduce_glyph(p, GlyphWidth::Half, bitmap, map);
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) ASSERT_EQ(map.at(x, y), x == map.width - 1 ? 2 : 0) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReduceByProcedure,
                         ::testing::Values(ProcedureCase{16, 32, 16, 8, 16}, ProcedureCase{20, 40, 20, 10, 20},
                                           ProcedureCase{26, 52, 26, 13, 26}, ProcedureCase{24, 52, 26, 13, 26}));

// Pixel patterns of one block (bit 0 bottom-left, 1 bottom-right, 2 top-left,
// 3 top-right) and the coverage they blend with.
TEST(GlyphReduce, BlockPatternsGiveTheFiveCoverages) {
    struct Case {
        unsigned pattern;
        uint8_t level, coverage;
    };
    const Case cases[] = {
        {0b0000, 0, 0},   {0b0001, 1, 63},  {0b1000, 1, 63},  {0b0011, 2, 127}, {0b1001, 2, 127},
        {0b0110, 2, 127}, {0b1100, 2, 127}, {0b0111, 3, 191}, {0b1110, 3, 191}, {0b1111, 4, 255},
    };
    for (const Case& c : cases) {
        GlyphBitmap bitmap;
        bitmap.set_up(GlyphProcedure::Size20);
        MonoBitmap view = bitmap.view();
        // Block at map column 7, row 11: bitmap columns 14-15 (straddling no byte), rows 22-23.
        if (c.pattern & 1) set_bit(view, 14, 22);
        if (c.pattern & 2) set_bit(view, 15, 22);
        if (c.pattern & 4) set_bit(view, 14, 23);
        if (c.pattern & 8) set_bit(view, 15, 23);
        LevelMap map;
        reduce_glyph(GlyphProcedure::Size20, GlyphWidth::Full, bitmap, map);
        EXPECT_EQ(map.at(7, 11), c.level) << "pattern " << c.pattern;
        EXPECT_EQ(level_coverage(map.at(7, 11)), c.coverage) << "pattern " << c.pattern;
    }
}

}  // namespace
}  // namespace q
