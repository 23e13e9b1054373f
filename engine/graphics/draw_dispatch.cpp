#include "engine/graphics/draw_dispatch.h"

#include <algorithm>

#include "engine/graphics/draw_modes.h"
#include "engine/graphics/placement.h"

namespace q {
namespace {

Placement place_current(const GraphicsState& g) {
    return place_slot_2d(g.layers[size_t(g.current_layer)], g.slots[size_t(g.current_slot)]);
}

template <int Mode>
void plain_member(GraphicsState& g) {
    mode_routines()[Mode](g, place_current(g));
}

// The vertical shake displaces the rows of the picture; until the shake is
// stepped its offset is 0 and the rows stand where the plain family puts them.
template <int Mode>
void shaking_rows_member(GraphicsState& g) {
    mode_routines()[Mode](g, place_current(g));
}

// The 3D renderers draw through the coverage plane; a layer only leaves its rest
// values through the 3D placement commands.
void three_d_member(GraphicsState&) {}

constexpr std::array<SlotDrawRoutine, 5> kPlain = {plain_member<0>, plain_member<1>, plain_member<2>, plain_member<3>,
                                                   plain_member<4>};
constexpr std::array<SlotDrawRoutine, 5> kShakingRows = {shaking_rows_member<0>, shaking_rows_member<1>,
                                                         shaking_rows_member<2>, shaking_rows_member<3>,
                                                         shaking_rows_member<4>};
constexpr std::array<SlotDrawRoutine, 5> k3d = {three_d_member, three_d_member, three_d_member, three_d_member,
                                                three_d_member};
constexpr std::array<std::array<SlotDrawRoutine, 5>, kFamilyCount> kFamilies = {kPlain, kShakingRows, k3d, k3d,
                                                                                k3d,    k3d,          k3d, k3d};

}  // namespace

const std::array<std::array<SlotDrawRoutine, 5>, kFamilyCount>& draw_families() { return kFamilies; }

bool takes_3d_path(const Layer& L) {
    const Placement3D& p = L.p3d;
    return p.x != 0 || p.y != 0 || p.depth != p.default_depth || p.rot_x != 0 || p.rot_y != 0 || p.rot_z != 0 ||
           p.interlace != 0;
}

int choose_family(GraphicsState& g, const Layer& L) {
    if (!takes_3d_path(L)) return L.motion.shake[1].flags.running ? kFamilyShakingRows : kFamilyPlain;
    if (L.p3d.depth == 0) return -1;
    int interlace = std::min<int>(L.p3d.interlace, 2);
    if (L.p3d.rot_x == 0 && L.p3d.rot_y == 0) return kFamilyAffineAll + interlace;
    std::fill(g.coverage.begin(), g.coverage.end(), 0);
    std::fill(g.coverage_rows.begin(), g.coverage_rows.end(), 0);
    return kFamilyPerspectiveAll + interlace;
}

void draw_current_slot(GraphicsState& g) {
    const Layer& L = g.layers[size_t(g.current_layer)];
    int family = choose_family(g, L);
    if (family < 0) return;
    uint8_t mode = L.tr.active_mode < 5 ? L.tr.active_mode : 0;
    kFamilies[size_t(family)][mode](g);
}

}  // namespace q
