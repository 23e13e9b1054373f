/*
 * Derives the page geometry from the game data's text block and sizes the cell stores and glyph
 * planes by it. The geometry is set first because the sizes come from it; ready is set last and
 * lets the window be drawn.
 */
#include "engine/text/message_buffers.h"

#include "engine/resources/game_config.h"
#include "engine/text/message_state.h"

namespace q {
namespace {

template <class T>
void grow(std::vector<T>& v, size_t n) {
    if (v.size() < n) v.resize(n);
}

}  // namespace

MessageGeometry message_geometry(const TextGeometry& text) {
    // With 22 characters, 4 lines and glyph size 24: 23 columns, 46 cells a line, 184 a page, and
    // a text plane of 552 x 100.
    MessageGeometry g;
    g.lines = text.lines;
    g.chars = text.chars_per_line;
    g.glyph = text.glyph_size;
    g.columns = g.chars + 1;
    g.line_cells = 2 * g.columns;
    g.line_pitch = g.glyph + 1;
    g.page_cells = uint32_t(g.lines) * uint32_t(g.line_cells);
    g.text_width = g.columns * g.glyph;
    g.text_height = g.lines * g.line_pitch;
    return g;
}

void create_message_buffers(TextState& t, const GameConfig& config) {
    t.geo = message_geometry(config.text);
    grow(t.text_cells, size_t(kBacklogPages) * t.geo.page_cells);
    grow(t.name_cells, size_t(kBacklogPages) * kNameCellsPerPage);
    t.text_plane.resize(t.geo.text_width, t.geo.text_height);
    t.name_plane.resize(int(kNameCellsPerPage) * (t.geo.glyph / 2), t.geo.glyph);
    t.render.chrome_dirty = true;
    t.render.saved_valid = false;
    t.ready = true;
}

}  // namespace q
