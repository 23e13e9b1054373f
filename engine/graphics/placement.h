// Where a slot's picture lands on the screen on the 2D path: the view of its
// layer, the screen window and the screen itself cut it to one rectangle.
#pragma once
#include <cstdint>

#include "engine/graphics/graphics_state.h"

namespace q {

struct Placement {
    int32_t src_col = 0, src_row = 0;  // first picture column and bottom-up row drawn
    int32_t dst_x = 0, dst_row = 0;    // screen column and bottom-up row they land on
    int32_t cols = 0, rows = 0;
    bool empty() const { return cols <= 0 || rows <= 0; }
};

// The view edges a slot is seen through (canvas columns and bottom-up rows).
struct ViewEdges {
    int64_t left = 0, right = 0, bottom = 0, top = 0;
};

inline ViewEdges view_of(const Layer& L) { return {L.view_left, L.view_right, L.view_bottom, L.view_top}; }

// The picture of `slot` at canvas position (x, row) seen through view edges (and
// the layer's screen window, when enabled).
Placement place_2d(const ViewEdges& view, const ScreenWindow& window, const ImageSlot& slot, int64_t canvas_x,
                   int64_t canvas_row);

inline Placement place_2d(const Layer& layer, const ImageSlot& slot, int64_t canvas_x, int64_t canvas_row) {
    return place_2d(view_of(layer), layer.window, slot, canvas_x, canvas_row);
}

// The plain placement: the slot at its canvas position.
inline Placement place_slot_2d(const Layer& layer, const ImageSlot& slot) {
    return place_2d(layer, slot, slot.canvas_x, slot.canvas_row);
}

}  // namespace q
