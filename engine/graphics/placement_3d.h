// 3D placement of a slot's picture: the card's corners about its pivot, the
// projection of corners (without and with tilt), edges walked into span tables,
// and the two renderers: one affine quadrilateral for a card turned only about
// the viewing axis, a grid of 32 x 32 tiles through the coverage plane for a
// tilted one. All arithmetic is integer; trigonometry comes from the tables.
#pragma once
#include <array>
#include <cstdint>

#include "engine/graphics/graphics_state.h"

namespace q {

constexpr int kTileSize = 32;

struct CardCorner {
    int32_t x = 0, y = 0;  // relative to the pivot; y grows upward
    int32_t u = 0, v = 0;  // texture column and bottom-up texture row
};

struct CardGeometry {
    std::array<CardCorner, 4> corner{};
    int32_t centre_x = 0, centre_row = 0;
    int32_t tiles_across = 1, tiles_down = 1;
};

// The card of a slot: corners about the centre (or the pivot set by 0x68) and
// the screen-centre terms.
CardGeometry card_geometry(const ImageSlot& slot);

// 0x51: the layer's 3D plane. The depth becomes the default depth; the 3D
// moves, rotations, spins, zoom, 3D shakes and the view path stop.
void set_plane_3d(GraphicsState& g, int layer, uint32_t plane_width, uint32_t plane_height, uint32_t focal,
                  uint32_t default_depth, uint8_t interlace);

// 0x58: the plane placed at script point (x, y) and depth, turned by the angles
// (hundredths of a degree).
void place_plane_3d(GraphicsState& g, int layer, uint32_t x, uint32_t y, uint32_t depth, uint32_t rx, uint32_t ry,
                    uint32_t rz);

// 0x68: the pivot at frame point (x, y), y top-down, for both slots of the layer.
void set_pivot(GraphicsState& g, int layer, int32_t x, int32_t y);

struct ScreenPoint {
    int32_t x = 0, row = 0;  // screen column and bottom-up row
    int32_t u = 0, v = 0;
};

// Projects one card point without tilt (rotation x and y are 0).
ScreenPoint project_flat(const Placement3D& p, const CardGeometry& c, const CardCorner& k);

// Projects one card point with tilt; false when its divisor z + depth is not
// positive (the point reaches the eye).
bool project_tilted(const Placement3D& p, const CardGeometry& c, const CardCorner& k, ScreenPoint& out);

// The span tables of one quadrilateral: per bottom-up screen row the leftmost
// and rightmost x with their texture coordinates.
struct SpanTables {
    std::array<int32_t, kScreenHeight> left_x, left_u, left_v;
    std::array<int32_t, kScreenHeight> right_x, right_u, right_v;
};

// Resets the rows of the interlace parity (0 all, 1 even, 2 odd).
void reset_spans(SpanTables& t, int interlace);

// Walks the edge a -> b into the tables.
void walk_edge(SpanTables& t, const ScreenPoint& a, const ScreenPoint& b);

// The renderers, for the current slot of the current layer. `perspective`
// tiles the card and writes through the coverage plane.
void draw_slot_3d(GraphicsState& g, bool perspective);

}  // namespace q
