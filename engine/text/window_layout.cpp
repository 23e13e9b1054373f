/*
 * Works out where the message window's parts stand on screen and answers questions about that
 * layout. window_layout adds the window's dragged offset to the configured positions; the other
 * public functions take its result for hit testing, for the area to restore and for the wait
 * cursor. A layout is a snapshot, so it has to be computed again after the window moves.
 */
#include "engine/text/window_layout.h"

#include <algorithm>

#include "engine/resources/layout_block.h"
#include "engine/graphics/graphics_state.h"
#include "engine/resources/game_config.h"
#include "engine/text/message_state.h"
#include "engine/text/message_draw.h"

namespace q {
namespace {

int32_t word(const GameConfig& c, unsigned offset) { return layout_word(c, offset); }

HotSpot hot_spot(const GameConfig& c, unsigned offset, const WindowPlace& p) {
    const Rect16 r = layout_rect(c, offset);
    // HotSpot lists both horizontal edges before the vertical ones, so the order here matters.
    return HotSpot{r.left + p.dx, r.right + p.dx, r.top + p.dy, r.bottom + p.dy};
}

ScreenRect piece_rect(const Piece& piece, int32_t x, int32_t y) { return ScreenRect{x, y, piece.width, piece.height}; }

}  // namespace

WindowLayout window_layout(const TextState& t, const GameConfig& c, const SystemImage& si) {
    const WindowPlace& p = t.place;
    WindowLayout w;
    w.origin_x = word(c, kLayoutWindowOrigin) + p.dx;
    w.origin_y = word(c, kLayoutWindowOrigin + 2) + p.dy;
    const int32_t bg_left = word(c, kLayoutBackground) + p.dx;
    // Both ends carry the same offset, so dragging does not change the margin. With the background
    // at 20, the origin at 50 and a text width of 500, the margin is 30 and the background 560
    // wide.
    const int32_t margin = w.origin_x - bg_left;
    w.background = ScreenRect{bg_left, word(c, kLayoutBackground + 2) + p.dy, t.geo.text_width + 2 * margin,
                              word(c, kLayoutBackground + 4)};
    w.frame1_x = word(c, kLayoutFrame1Position) + p.dx;
    w.frame1_y = word(c, kLayoutFrame1Position + 2) + p.dy;
    w.frame2_x = word(c, kLayoutFrame2Position) + p.dx;
    w.frame2_y = word(c, kLayoutFrame2Position + 2) + p.dy;
    w.text_x = word(c, kLayoutTextOrigin) + p.dx;
    w.text_y = word(c, kLayoutTextOrigin + 2) + p.dy;
    w.panel5_x = word(c, kLayoutPanel5Position) + p.dx;
    w.panel5_y = word(c, kLayoutPanel5Position + 2) + p.dy;
    w.panel6_x = word(c, kLayoutPanel6Position) + p.dx;
    w.panel6_y = word(c, kLayoutPanel6Position + 2) + p.dy;
    w.panel8_x = word(c, kLayoutPanel8Position) + p.dx;
    w.panel8_y = word(c, kLayoutPanel8Position + 2) + p.dy;
    w.hot = {hot_spot(c, kLayoutHotSpot1, p), hot_spot(c, kLayoutHotSpot2, p), hot_spot(c, kLayoutHotSpot3, p)};
    const WindowBox& b = si.box;
    w.box = ScreenRect{b.left + p.dx, b.top + p.dy, b.right - b.left, b.bottom - b.top};
    return w;
}

int hot_spot_code(const WindowLayout& w, int32_t x, int32_t y) {
    // The sum identifies a single spot while the spots do not overlap: a point inside 1 and 2
    // gives 3, the same as spot 3 alone.
    return 3 * int(w.hot[2].contains(x, y)) + 2 * int(w.hot[1].contains(x, y)) + int(w.hot[0].contains(x, y));
}

ScreenRect window_area(const TextState& t, const SystemImage& si, const WindowLayout& w) {
    ScreenRect r = unite(w.box, w.background);
    r = unite(r, piece_rect(si.frame[0], w.frame1_x, w.frame1_y));
    r = unite(r, piece_rect(si.frame[1], w.frame2_x, w.frame2_y));
    const int32_t name_end = w.origin_x + int32_t(t.msg.page.name_width);
    r = unite(r, ScreenRect{w.origin_x, w.frame2_y, int32_t(t.msg.page.name_width) + si.frame[2].width,
                            si.frame[2].height});
    r = unite(r, ScreenRect{name_end, w.frame2_y, si.frame[2].width, si.frame[2].height});
    r = unite(r, ScreenRect{w.origin_x, w.origin_y, int32_t(t.msg.page.name_width), t.geo.glyph});
    r = unite(r, ScreenRect{w.text_x, w.text_y, t.geo.text_width + t.geo.glyph, t.geo.text_height});
    r = unite(r, piece_rect(si.panel[0], w.panel5_x, w.panel5_y));
    // panel[1] and panel[2] share one position, panel[3] and panel[4] another; uniting both of a
    // pair covers the area of either.
    r = unite(r, piece_rect(si.panel[1], w.panel6_x, w.panel6_y));
    r = unite(r, piece_rect(si.panel[2], w.panel6_x, w.panel6_y));
    r = unite(r, piece_rect(si.panel[3], w.panel8_x, w.panel8_y));
    r = unite(r, piece_rect(si.panel[4], w.panel8_x, w.panel8_y));
    return clip_to_screen(r);
}

void wait_cursor_position(const TextState& t, const WindowLayout& w, int32_t& x, int32_t& y) {
    // At least 1, because it divides below.
    const uint32_t line_cells = uint32_t(std::max(t.geo.line_cells, 1));
    uint32_t at = t.msg.page.text_end - t.msg.page.text_start;
    // A full page keeps the cursor on its last cell instead of below the text; a page of 0 cells
    // uses cell 0.
    const uint32_t last = t.geo.page_cells > 0 ? t.geo.page_cells - 1 : 0;
    if (at > last) at = last;
    // With 44 cells a line and a glyph of 24, cell 50 is column 6 of the second line: 72 right of
    // text_x and one line_pitch below text_y.
    x = w.text_x + int32_t(at % line_cells) * (t.geo.glyph / 2);
    y = w.text_y + int32_t(at / line_cells) * t.geo.line_pitch;
}

}  // namespace q
