/*
 * Turns laid-out cells into coverage bytes. Each drawable cell is rasterised into the one level
 * map in GlyphWork and written to the plane at once, because the next character overwrites that
 * map. Positions are counted from the top while planes store rows bottom-up, and write_glyph does
 * the flip. A page is drawn incrementally through the caller's laid_out; a name is redrawn whole.
 */
#include "engine/text/glyph_planes.h"

#include <algorithm>
#include <cstring>

namespace q {
namespace {

// Cells a cell record spans.
uint32_t cell_advance(CellKind kind) { return kind == CellKind::Empty || kind == CellKind::Full ? 2 : 1; }

// Rasterises and writes one cell at (x, top); blank and filler cells draw nothing.
void draw_cell(GlyphWork& work, const TextCell& cell, GlyphPlane& plane, int x, int top) {
    if (cell.kind == CellKind::Full) {
        rasterise_full_width(work, cell.chr[0], cell.chr[1]);
        write_glyph(work, GlyphWidth::Full, plane, x, top);
    } else if (cell.kind == CellKind::Half) {
        rasterise_half_width(work, cell.chr[0]);
        write_glyph(work, GlyphWidth::Half, plane, x, top);
    }
}

}  // namespace

void GlyphPlane::resize(int w, int h) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    const size_t need = size_t(width) * size_t(height);
    if (bytes.size() < need) bytes.resize(need);
    clear();
}

void GlyphPlane::clear() {
    // After a shrink the buffer is larger than the plane, so only the part in use is cleared.
    const size_t used = std::min(bytes.size(), size_t(width) * size_t(height));
    if (used) std::memset(bytes.data(), 0, used);
}

void write_glyph(const GlyphWork& work, GlyphWidth width, GlyphPlane& plane, int x, int top) {
    const LevelMap& map = work.map;
    if (plane.bytes.size() < size_t(plane.width) * size_t(plane.height)) return;
    // At glyph size 30 half a cell is 15 columns, but the half-width map has 13, so 13 are
    // written.
    const int half_cell = std::min(work.glyph_size / 2, map.width);
    const int w = std::min(width == GlyphWidth::Full ? work.rendered : half_cell, map.width);
    const int h = std::min(work.rendered, map.height);
    for (int k = 0; k < h; ++k) {
        // In a plane 42 rows high, top = 21 and k = 0 give row 20, the highest row of the second
        // text line.
        const int row = plane.height - 1 - (top + k);  // bottom-up plane row
        if (row < 0 || row >= plane.height) continue;
        const int map_row = map.height - 1 - k;
        uint8_t* out = plane.bytes.data() + size_t(row) * size_t(plane.width);
        for (int c = 0; c < w; ++c) {
            const int px = x + c;
            if (px >= 0 && px < plane.width) out[px] = level_coverage(map.at(c, map_row));
        }
    }
}

void rasterise_page_cells(GlyphWork& work, std::span<const TextCell> cells, uint32_t page_end, const PageGrid& grid,
                          uint32_t& laid_out, uint32_t& revealed, GlyphPlane& plane) {
    if (laid_out == 0) {
        plane.clear();
        revealed = 0;
    }
    const uint32_t end = std::min<uint32_t>(page_end, uint32_t(cells.size()));
    const int column_width = work.glyph_size / 2;
    while (laid_out < end) {
        const TextCell& cell = cells[laid_out];
        if (grid.line_cells > 0) {
            const int line = int(laid_out / uint32_t(grid.line_cells));
            const int column = int(laid_out % uint32_t(grid.line_cells));
            if (line < grid.lines) draw_cell(work, cell, plane, column_width * column, line * grid.line_pitch);
        }
        // Cells below the shown lines are still counted as laid out, so the loop always moves on.
        // A two-cell record at the last index leaves laid_out one past the end.
        laid_out += cell_advance(cell.kind);
    }
}

void rasterise_name(GlyphWork& work, std::span<const TextCell> cells, uint32_t count, GlyphPlane& plane) {
    plane.clear();
    const uint32_t end = std::min<uint32_t>(count, uint32_t(cells.size()));
    const int column_width = work.glyph_size / 2;
    for (uint32_t i = 0; i < end; i += cell_advance(cells[i].kind))
        draw_cell(work, cells[i], plane, column_width * int(i), 0);
}

}  // namespace q
