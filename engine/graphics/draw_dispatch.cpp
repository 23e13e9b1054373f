/*
 * Draws one layer slot into the frame by choosing between a 2D and a 3D path. draw_current_slot
 * applies any 3D shake, asks choose_family for a family, and calls the member for the active mode;
 * 2D members place the slot with place_current and pass it to the mode routines, while 3D members
 * go to draw_slot_3d. draw_cross_fade_pair is a shortcut that handles both slots of a layer at
 * once. The current layer and slot in the graphics state are the shared input, so they must be set
 * before a draw.
 */
#include "engine/graphics/draw_dispatch.h"

#include <algorithm>
#include <cstring>

#include "engine/graphics/draw_modes.h"
#include "engine/graphics/placement.h"
#include "engine/graphics/placement_3d.h"

namespace q {
namespace {

// The 2D placement of the current slot; a running shake displaces it at draw time.
Placement place_current(const GraphicsState& g) {
    const Layer& L = g.layers[size_t(g.current_layer)];
    const ImageSlot& s = g.slots[size_t(g.current_slot)];
    const ShakeAxis& sx = L.motion.shake[0];
    const ShakeAxis& sy = L.motion.shake[1];
    if (!sx.flags.running && !sy.flags.running) return place_slot_2d(L, s);
    ViewEdges v = view_of(L);
    int64_t cx = s.canvas_x, cr = s.canvas_row;
    if (sx.flags.running) {
        const int64_t off = sx.offset;
        // With base_low 0, base_high 640, no window and an offset of 8, sign 0 gives a view from
        // -8 to 632 and sign 1 one from 8 to 640.
        v.left = int64_t(sx.base_low) + (sx.sign ? off : -off);
        // Sign 0 cuts at the shifted view's right edge; sign 1 at the unshaken
        // one, so a band of `off` columns at the right stays undrawn.
        const int64_t edge =
            L.window.enabled ? int64_t(sx.base_low) + L.window.x + L.window.width : int64_t(sx.base_high);
        v.right = sx.sign ? edge : edge - off;
        cx = s.shaken_x;
    }
    if (!sy.flags.running) return place_2d(v, L.window, s, cx, cr);
    // Rows: only canvas rows inside the unshaken view, moved up (sign 0) or
    // down (sign 1) by the offset and cut to the screen.
    v.bottom = sy.base_low;
    v.top = sy.base_high;
    // Clipping happens against the unshaken view first; the offset is added to the destination
    // afterwards, so the shake cannot bring in canvas rows from outside that view.
    Placement p = place_2d(v, L.window, s, cx, s.shaken_row);
    if (p.empty()) return p;
    // Frame rows count from the bottom, so adding the offset moves the picture up.
    p.dst_row += sy.sign ? -sy.offset : sy.offset;
    int32_t lo = 0, hi = kScreenHeight;
    if (L.window.enabled) {
        lo = int32_t(std::max<int64_t>(0, int64_t(L.window.top_row) - L.window.height));
        hi = std::min<int32_t>(kScreenHeight, L.window.top_row);
    }
    if (p.dst_row < lo) {
        // Source and destination advance together to keep the rows paired. With lo 0, a placement
        // at row 0 shaken down by 6 lands at -6: six source rows are skipped, rows drops by 6 and
        // dst_row returns to 0.
        p.src_row += lo - p.dst_row;
        p.rows -= lo - p.dst_row;
        p.dst_row = lo;
    }
    if (p.dst_row + p.rows > hi) p.rows = hi - p.dst_row;
    if (p.rows <= 0) return Placement{};
    return p;
}

template <int Mode>
void plain_member(GraphicsState& g) {
    mode_routines()[Mode](g, place_current(g));
}

// The vertical shake displaces the rows of the picture (place_current).
template <int Mode>
void shaking_rows_member(GraphicsState& g) {
    mode_routines()[Mode](g, place_current(g));
}

void affine_member(GraphicsState& g) { draw_slot_3d(g, false); }
void perspective_member(GraphicsState& g) { draw_slot_3d(g, true); }

constexpr std::array<SlotDrawRoutine, 5> kPlain = {plain_member<0>, plain_member<1>, plain_member<2>, plain_member<3>,
                                                   plain_member<4>};
constexpr std::array<SlotDrawRoutine, 5> kShakingRows = {shaking_rows_member<0>, shaking_rows_member<1>,
                                                         shaking_rows_member<2>, shaking_rows_member<3>,
                                                         shaking_rows_member<4>};
constexpr std::array<SlotDrawRoutine, 5> kAffine = {affine_member, affine_member, affine_member, affine_member,
                                                    affine_member};
constexpr std::array<SlotDrawRoutine, 5> kPerspective = {perspective_member, perspective_member, perspective_member,
                                                         perspective_member, perspective_member};
// The order must follow DrawFamily, because choose_family's result is used as the index. The all,
// even and odd variants share one member, which passes on neither the mode nor the interlace
// value.
constexpr std::array<std::array<SlotDrawRoutine, 5>, kFamilyCount> kFamilies = {
    kPlain, kShakingRows, kAffine, kAffine, kAffine, kPerspective, kPerspective, kPerspective};

}  // namespace

const std::array<std::array<SlotDrawRoutine, 5>, kFamilyCount>& draw_families() { return kFamilies; }

bool takes_3d_path(const Layer& L) {
    const Placement3D& p = L.p3d;
    return p.x != 0 || p.y != 0 || p.depth != p.default_depth || p.rot_x != 0 || p.rot_y != 0 || p.rot_z != 0 ||
           p.interlace != 0;
}

int choose_family(GraphicsState& g, const Layer& L) {
    // The vertical shake selects a family only on the 2D path; any 3D value away from rest takes
    // precedence over it.
    if (!takes_3d_path(L)) return L.motion.shake[1].flags.running ? kFamilyShakingRows : kFamilyPlain;
    if (L.p3d.depth == 0) return -1;
    int interlace = std::min<int>(L.p3d.interlace, 2);
    // Interlace 0, 1 and 2 or more select the all, even and odd variants. A layer turned only
    // about z with interlace 1 gets 2 + 1 = 3, the even affine family.
    if (L.p3d.rot_x == 0 && L.p3d.rot_y == 0) return kFamilyAffineAll + interlace;
    // Choosing a perspective family also wipes the coverage buffers, so this function has to run
    // anew before each perspective draw.
    if (!g.coverage.empty()) std::memset(g.coverage.data(), 0, g.coverage.size());
    if (!g.coverage_rows.empty()) std::memset(g.coverage_rows.data(), 0, g.coverage_rows.size());
    return kFamilyPerspectiveAll + interlace;
}

bool draw_cross_fade_pair(GraphicsState& g, int layer) {
    const Layer& L = g.layers[size_t(layer)];
    const uint32_t level = g.level.level;
    if (L.tr.active_mode != 2 || level >= 255) return false;  // the last step ends the transition slot by slot
    if (takes_3d_path(L) || L.motion.shake[1].flags.running) return false;
    for (const ShakeAxis& a : L.motion.shake3d)
        if (a.flags.running) return false;
    const ImageSlot& first = g.slots[size_t(2 * layer)];
    const ImageSlot& second = g.slots[size_t(2 * layer + 1)];
    if (first.has_alpha || second.has_alpha) return false;
    // place_current reads these two fields, so they are changed even when the pair is then
    // refused; a caller must set them again before drawing the slots singly.
    g.current_layer = layer;
    g.current_slot = 2 * layer;
    const Placement pa = place_current(g);
    g.current_slot = 2 * layer + 1;
    const Placement pb = place_current(g);
    // Only the destination rectangles must agree. The source positions may differ, since each slot
    // keeps its own row pointer.
    if (pa.empty() || pa.dst_x != pb.dst_x || pa.dst_row != pb.dst_row || pa.cols != pb.cols || pa.rows != pb.rows)
        return false;
    // At level 100 with the first slot outgoing, the weights are 155 for it and 100 for the
    // second.
    const uint32_t ka = first.outgoing ? 255 - level : level;
    const uint32_t kb = second.outgoing ? 255 - level : level;
    for (int r = 0; r < pa.rows; ++r) {
        uint32_t* d = g.frame.data() + size_t(pa.dst_row + r) * kScreenWidth + size_t(pa.dst_x);
        const uint32_t* a = first.pixels + size_t(pa.src_row + r) * first.width + size_t(pa.src_col);
        const uint32_t* b = second.pixels + size_t(pb.src_row + r) * second.width + size_t(pb.src_col);
        g.ops.fade_pair_opaque(d, a, b, pa.cols, ka, kb);
    }
    return true;
}

void draw_current_slot(GraphicsState& g) {
    Layer& L = g.layers[size_t(g.current_layer)];
    // A running 3D shake displaces the position for this draw only.
    const Placement3D rest = L.p3d;
    int32_t* value[3] = {&L.p3d.x, &L.p3d.y, &L.p3d.depth};
    bool shaken = false;
    for (int axis = 0; axis < 3; ++axis) {
        const ShakeAxis& a = L.motion.shake3d[size_t(axis)];
        if (!a.flags.running) continue;
        *value[axis] = int32_t(int64_t(*value[axis]) + (a.sign ? a.offset : -int64_t(a.offset)));
        shaken = true;
    }
    // Chosen after the shake is applied: a resting layer moves to the 3D path while its offset is
    // not 0, and a depth shaken to exactly 0 draws nothing.
    int family = choose_family(g, L);
    if (family >= 0) {
        uint8_t mode = L.tr.active_mode < 5 ? L.tr.active_mode : 0;
        kFamilies[size_t(family)][mode](g);
    }
    // The rest position is put back even when nothing was drawn; otherwise the offsets would add
    // up from draw to draw.
    if (shaken) {
        L.p3d.x = rest.x;
        L.p3d.y = rest.y;
        L.p3d.depth = rest.depth;
    }
}

}  // namespace q
