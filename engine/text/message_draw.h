// Pixel work of the message window on the bottom-up 640x480 frame: the
// background blend, pieces of the system image, glyph coverage, and copies to
// and from the scene snapshot and the window's saved background. Everything is
// clipped to the screen.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/text/message_state.h"

namespace q {

struct Piece;
struct GlyphPlane;
struct RowOps;

ScreenRect clip_to_screen(ScreenRect r);
ScreenRect unite(ScreenRect a, ScreenRect b);
bool overlaps(ScreenRect a, ScreenRect b);

// a = 0 leaves the pixels, a = 255 fills them with the colour, otherwise
// d - d x a / 256 + colour x a / 256 per channel. `colour_row` holds the colour
// in at least a screen width of pixels.
void blend_background(const RowOps& ops, uint32_t* frame, ScreenRect r, uint32_t alpha, uint32_t colour,
                      const uint32_t* colour_row);

// Blends columns [src_x, src_x + w) of a piece by its alpha with its top-left at
// (x, y); w < 0 means the whole width.
void draw_piece(const RowOps& ops, uint32_t* frame, const Piece& piece, int32_t x, int32_t y, int32_t src_x = 0,
                int32_t w = -1);

// Tiles a piece horizontally over [x, x + w).
void tile_piece(const RowOps& ops, uint32_t* frame, const Piece& piece, int32_t x, int32_t y, int32_t w);

// Blends `colour` over the frame by the coverage of the plane's rectangle
// (px, ptop, w, h) counted from the plane's top-left, drawn at (x, y).
void blend_coverage(uint32_t* frame, const GlyphPlane& plane, int32_t px, int32_t ptop, int32_t w, int32_t h,
                    int32_t x, int32_t y, uint32_t colour);

// Copies a screen rectangle from one bottom-up 640x480 buffer to another.
void copy_rect(uint32_t* to, const uint32_t* from, ScreenRect r);

// Saves a screen rectangle of the frame into `out` (grown as needed) and puts it back.
void save_rect(const uint32_t* frame, ScreenRect r, std::vector<uint32_t>& out);
void load_rect(uint32_t* frame, ScreenRect r, const std::vector<uint32_t>& in);

}  // namespace q
