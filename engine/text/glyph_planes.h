// Glyph planes: byte planes of coverage (0, 63, 127, 191, 255) that the message
// window blends its text from. Rows are bottom-up like the frame buffer: the top
// text line is the last block of rows.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/text/glyph_cells.h"
#include "engine/text/glyph_work.h"

namespace q {

struct GlyphPlane {
    std::vector<uint8_t> bytes;  // grows only
    int width = 0;
    int height = 0;

    // Sets the size and clears; the buffer is reused when it is large enough.
    void resize(int w, int h);
    void clear();
    uint8_t at(int x, int bottom_up_row) const { return bytes[size_t(bottom_up_row) * size_t(width) + size_t(x)]; }
};

// Writes the level map of the last rasterised glyph as coverage, the glyph
// cell's top-left corner at (x, top) counted from the plane's top-left. Writes
// the glyph's cell (rendered size square, half as wide for a half-width glyph),
// clipped to the plane.
void write_glyph(const GlyphWork& work, GlyphWidth width, GlyphPlane& plane, int x, int top);

// Where the cells of a page go: cell c is at column (S/2) x (c mod line_cells)
// of line c div line_cells; a line's top is line x line_pitch rows from the top.
struct PageGrid {
    int line_cells = 0;  // 2W
    int line_pitch = 0;  // S + 1
    int lines = 0;       // lines shown; cells beyond them are not drawn
};

// The page's cells (relative to the page start) from `laid_out` to `page_end`
// into the text plane, advancing `laid_out` past them. When `laid_out` is 0 the
// plane and the revealed count are cleared first.
void rasterise_page_cells(GlyphWork& work, std::span<const TextCell> cells, uint32_t page_end, const PageGrid& grid,
                          uint32_t& laid_out, uint32_t& revealed, GlyphPlane& plane);

// The name cells into the cleared name plane, one line from its top.
void rasterise_name(GlyphWork& work, std::span<const TextCell> cells, uint32_t count, GlyphPlane& plane);

}  // namespace q
