/*
 * Draws colour, images and glyph coverage into the frame and copies rectangles between buffers.
 * Callers count y from the top, while the frame, pieces and glyph planes store their bottom row
 * first, so the drawing routines clip in top-down coordinates and flip the row when they form a
 * pointer. Source offsets are taken from the unclipped position, which keeps the visible part of
 * an image in place when a screen edge cuts it.
 */
#include "engine/text/message_draw.h"

#include <algorithm>
#include <cstring>

#include "engine/graphics/blend.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/row_ops.h"
#include "engine/text/glyph_planes.h"

namespace q {
namespace {

// Row y counted from the top: y 0 is buffer row 479, y 479 is row 0. The caller clips y first.
uint32_t* frame_row(uint32_t* frame, int32_t y) { return frame + size_t(kScreenHeight - 1 - y) * kScreenWidth; }
const uint32_t* frame_row(const uint32_t* frame, int32_t y) {
    return frame + size_t(kScreenHeight - 1 - y) * kScreenWidth;
}

uint32_t coverage_pixel(uint32_t d, uint32_t colour, uint32_t c) {
    // 0 and 255 bypass the blend; full coverage writes the colour exactly and keeps the pixel's
    // top byte.
    if (c == 0) return d;
    if (c == 255) return (d & 0xFF000000u) | colour;
    return blend(d, colour, c);
}

}  // namespace

ScreenRect clip_to_screen(ScreenRect r) {
    // For example {-10, 470, 50, 20} becomes {0, 470, 40, 10}.
    const int32_t x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int32_t x1 = std::min(r.x + r.w, kScreenWidth), y1 = std::min(r.y + r.h, kScreenHeight);
    if (x1 <= x0 || y1 <= y0) return ScreenRect{};
    return ScreenRect{x0, y0, x1 - x0, y1 - y0};
}

ScreenRect unite(ScreenRect a, ScreenRect b) {
    // An empty side is ignored, else its position would stretch the union.
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int32_t x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int32_t x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return ScreenRect{x0, y0, x1 - x0, y1 - y0};
}

bool overlaps(ScreenRect a, ScreenRect b) {
    // Edges are half-open: rectangles that merely touch do not overlap.
    return !a.empty() && !b.empty() && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

void blend_background(const RowOps& ops, uint32_t* frame, ScreenRect r, uint32_t alpha, uint32_t colour,
                      const uint32_t* colour_row) {
    r = clip_to_screen(r);
    if (r.empty() || alpha == 0) return;
    for (int32_t y = r.y; y < r.y + r.h; ++y) {
        uint32_t* row = frame_row(frame, y) + r.x;
        // The fade divides by 256, so at 255 a channel of 255 over 0 would reach just 254; the
        // fill is written directly.
        if (alpha >= 255) {
            for (int32_t x = 0; x < r.w; ++x) row[x] = (row[x] & 0xFF000000u) | (colour & 0xFFFFFFu);
        } else {
            ops.fade_opaque(row, colour_row, r.w, alpha);  // d + colour x a / 256 - d x a / 256
        }
    }
}

void draw_piece(const RowOps& ops, uint32_t* frame, const Piece& piece, int32_t x, int32_t y, int32_t src_x,
                int32_t w) {
    if (!piece.present()) return;
    src_x = std::clamp(src_x, 0, piece.width);
    // A width past the piece's right edge is cut: src_x 96 and w 24 on a 100-wide piece leave 4
    // columns.
    if (w < 0 || src_x + w > piece.width) w = piece.width - src_x;
    const ScreenRect r = clip_to_screen(ScreenRect{x, y, w, piece.height});
    for (int32_t sy = r.y; sy < r.y + r.h; ++sy) {
        // Counted from y, not r.y: a 20-row piece at y -5 starts on screen with its row 14, five
        // below its top row 19.
        const int32_t piece_row = piece.height - 1 - (sy - y);
        const uint32_t* src = piece.pixels.data() + size_t(piece_row) * size_t(piece.width) + size_t(src_x);
        ops.plain_alpha(frame_row(frame, sy) + r.x, src + (r.x - x), r.w);
    }
}

void tile_piece(const RowOps& ops, uint32_t* frame, const Piece& piece, int32_t x, int32_t y, int32_t w) {
    if (!piece.present()) return;
    // The last tile is cut to fit: w 100 with a 40-wide piece gives 40, 40 and 20.
    for (int32_t at = 0; at < w; at += piece.width)
        draw_piece(ops, frame, piece, x + at, y, 0, std::min(piece.width, w - at));
}

void blend_coverage(uint32_t* frame, const GlyphPlane& plane, int32_t px, int32_t ptop, int32_t w, int32_t h,
                    int32_t x, int32_t y, uint32_t colour) {
    if (plane.bytes.size() < size_t(plane.width) * size_t(plane.height)) return;
    // Clip the source to the plane, then the destination to the screen.
    if (px < 0) { x -= px; w += px; px = 0; }
    // A start above the plane moves the target by the same amount: ptop -3, y 10, h 20 become 0,
    // 13, 17.
    if (ptop < 0) { y -= ptop; h += ptop; ptop = 0; }
    w = std::min(w, plane.width - px);
    h = std::min(h, plane.height - ptop);
    const ScreenRect r = clip_to_screen(ScreenRect{x, y, w, h});
    colour &= 0xFFFFFFu;
    for (int32_t sy = r.y; sy < r.y + r.h; ++sy) {
        const int32_t plane_row = plane.height - 1 - (ptop + sy - y);
        const uint8_t* cov = plane.bytes.data() + size_t(plane_row) * size_t(plane.width) + size_t(px);
        uint32_t* dst = frame_row(frame, sy);
        for (int32_t sx = r.x; sx < r.x + r.w; ++sx) dst[sx] = coverage_pixel(dst[sx], colour, cov[sx - x]);
    }
}

void copy_rect(uint32_t* to, const uint32_t* from, ScreenRect r) {
    r = clip_to_screen(r);
    for (int32_t y = r.y; y < r.y + r.h; ++y)
        std::memcpy(frame_row(to, y) + r.x, frame_row(from, y) + r.x, size_t(r.w) * 4);
}

void save_rect(const uint32_t* frame, ScreenRect r, std::vector<uint32_t>& out) {
    r = clip_to_screen(r);
    const size_t need = size_t(r.w) * size_t(r.h);
    // Rows are packed top-down at the clipped width, so load_rect needs the same rectangle to read
    // them back.
    if (out.size() < need) out.resize(need);
    for (int32_t y = 0; y < r.h; ++y)
        std::memcpy(out.data() + size_t(y) * size_t(r.w), frame_row(frame, r.y + y) + r.x, size_t(r.w) * 4);
}

void load_rect(uint32_t* frame, ScreenRect r, const std::vector<uint32_t>& in) {
    r = clip_to_screen(r);
    if (in.size() < size_t(r.w) * size_t(r.h)) return;
    for (int32_t y = 0; y < r.h; ++y)
        std::memcpy(frame_row(frame, r.y + y) + r.x, in.data() + size_t(y) * size_t(r.w), size_t(r.w) * 4);
}

}  // namespace q
