/*
 * Puts pixels written by the caller into a layer's back slot and prepares the transition that
 * brings them in. begin_raw_picture picks the slot and hands out its buffer; once that is filled,
 * show_raw_picture places the picture and sets up the transition, while abandon_raw_picture hides
 * the slot instead. Both find the slot through g.current_slot, so it must stay unchanged in
 * between.
 */
#include "engine/graphics/raw_picture.h"
#include "engine/graphics/graphics_state.h"

#include <algorithm>
#include <cstring>

#include "engine/resources/resource_state.h"
#include "engine/graphics/layer_ops.h"
#include "engine/graphics/picture_loaders.h"
#include "engine/graphics/transition_end.h"

namespace q {
namespace {

void start_now(GraphicsState& g, int layer, uint32_t now) {
    Layer& L = g.layers[size_t(layer)];
    L.tr.pending = false;
    L.tr.active_mode = L.tr.pending_mode;
    ImageSlot& F = g.slots[size_t(front_slot(g, layer))];
    ImageSlot& B = g.slots[size_t(back_slot(g, layer))];
    // The front picture takes part only if it is shown and drawn; otherwise its flags stay as they
    // are.
    if (F.shown && F.draw_enable) F.outgoing = F.in_transition = F.draw_enable = true;
    B.in_transition = B.draw_enable = true;
    mark_layer_live(g, layer);
    B.outgoing = false;
    if (L.tr.active_mode != 0) {
        L.tr.duration = L.tr.pending_duration;
        L.tr.start_time = now;
    }
    mark_effect_running(g, layer);
}

}  // namespace

uint8_t* begin_raw_picture(GraphicsState& g, int layer, uint32_t bytes) {
    g.current_layer = layer;
    g.current_slot = back_slot(g, layer);
    ImageSlot& s = g.slots[size_t(g.current_slot)];
    // Cleared before the reserve, so the slot is out of the transition even when null is returned.
    s.outgoing = s.swap_at_end = s.in_transition = s.draw_enable = false;
    if (!s.buffer.reserve(bytes)) return nullptr;
    s.pixels = s.buffer.pixels();
    return s.buffer.data();
}

void abandon_raw_picture(GraphicsState& g) { g.slots[size_t(g.current_slot)].shown = false; }

LoaderFailure show_raw_picture(GraphicsState& g, const ResourceState& res, const RawPicture& p, uint32_t now) {
    ImageSlot& s = g.slots[size_t(g.current_slot)];
    s.shown = true;
    s.frame_width = s.width = p.width;
    s.frame_height = s.height = p.height;
    s.offset_x = s.offset_y = 0;
    s.has_alpha = false;
    s.base_x = p.x;
    s.base_y = p.y;
    Layer& L = g.layers[size_t(p.layer)];
    if (!L.in_use) start_canvas(L, s.frame_width, s.frame_height);
    s.canvas_x = int32_t(s.base_x);
    // Rows count from the canvas bottom: canvas height 600, y 100 and picture height 200 give row
    // 300.
    s.canvas_row = int32_t(L.canvas_height - s.base_y - s.frame_height);
    L.tr.outgoing_only = L.tr.swap_at_end = false;

    const TransitionRecord& t = transition_record(res.config, p.transition);
    L.tr.pending_mode = t.mode <= 4 ? t.mode : 0;
    L.tr.pending_duration = t.duration;
    LoaderFailure failure;
    if (L.tr.pending_mode == 4) {
        L.tr.pending_softness = std::max<uint8_t>(t.softness, 1);
        std::memcpy(L.tr.mask_name.data(), t.mask.data(), kMaskNameSize);
        L.tr.mask_name[kMaskNameSize - 1] = 0;
        // A failed mask load is only reported to the caller; the transition still becomes pending.
        failure = disp_load_msk(g, res.paths, p.layer);
    }
    L.tr.pending = true;
    L.tr.recompose = true;
    mark_layer_live(g, p.layer);
    // Comes last because start_now clears pending and takes over the mode and duration set above.
    if (p.start_at_once) start_now(g, p.layer, now);
    return failure;
}

}  // namespace q
