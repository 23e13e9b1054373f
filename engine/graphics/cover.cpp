/*
 * Covers the screen with a plain colour or a picture through the system layer's transition, and
 * later takes it away. load_cover prepares the source and the active mode, bring_cover_in then
 * starts the clock, cover_gives_way turns the same slot into the outgoing one, and remove_cover
 * empties the layer. The order matters: bring_cover_in does not set the active mode itself and
 * takes its duration from the pending value left in the layer.
 */
#include "engine/graphics/cover.h"
#include "engine/graphics/graphics_state.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "engine/graphics/layer_ops.h"
#include "engine/graphics/picture_loaders.h"
#include "engine/resources/resource_state.h"

namespace q {
namespace {

constexpr size_t kPlainCoverBytes = size_t(kScreenPixels) * 4 + 1;

enum class Plain : uint8_t { kNone, kWhite, kBlack };

Plain plain_cover(const char* name) {
    std::string up(name);
    // The cast is needed because Shift-JIS bytes from 0x80 up can be negative as plain char, and
    // toupper is undefined for those.
    for (char& c : up) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (up == "WHITE") return Plain::kWhite;
    if (up == "BLACK") return Plain::kBlack;
    return Plain::kNone;
}

void fill_cover(GraphicsState& g, Plain plain, const TransitionRecord& t) {
    ImageSlot& s = g.slots[kCoverSlot];
    if (!s.buffer.reserve(kPlainCoverBytes)) return;
    s.pixels = s.buffer.pixels();
    std::memset(s.buffer.data(), plain == Plain::kWhite ? 0xFF : 0x00, size_t(kScreenPixels) * 4);
    s.frame_width = s.width = kScreenWidth;
    s.frame_height = s.height = kScreenHeight;
    s.offset_x = s.offset_y = 0;
    s.base_x = s.base_y = 0;
    // White sets the A bytes to 255 and black sets them to 0. Without alpha both are copied as
    // opaque rows; with it, black would count as fully transparent.
    s.has_alpha = false;
    s.shown = true;
    Layer& L = g.layers[kSystemLayer];
    if (!L.in_use) start_canvas(L, kScreenWidth, kScreenHeight);
    s.canvas_x = 0;
    // Canvas rows count from the bottom, so this puts the cover at the canvas top: 900 canvas rows
    // and a 600-row screen would give row 300.
    s.canvas_row = int32_t(L.canvas_height) - kScreenHeight;
    L.tr.outgoing_only = false;
    L.tr.pending_mode = t.mode <= 4 ? t.mode : 0;
    L.tr.pending_duration = t.duration;
    L.tr.pending = true;
}

}  // namespace

LoaderFailure system_layer_mask(GraphicsState& g, const Paths& paths, const TransitionRecord& t) {
    LayerTransition& tr = g.layers[kSystemLayer].tr;
    if (t.mode != 4) return {};
    // Set before the name test, since the same mask can come back with another softness.
    tr.pending_softness = std::max<uint8_t>(t.softness, 1);
    if (tr.mask_loaded && std::strncmp(tr.mask_name.data(), t.mask.data(), kMaskNameSize) == 0) return {};
    // disp_load_msk is given only the layer, so the name must be in place before the call.
    std::memcpy(tr.mask_name.data(), t.mask.data(), kMaskNameSize);
    tr.mask_name[kMaskNameSize - 1] = 0;
    return disp_load_msk(g, paths, kSystemLayer);
}

void remove_cover(GraphicsState& g) {
    clear_system_layer(g);
    g.system_layer_active = false;
}

void keep_front_after_cover(GraphicsState& g) {
    g.slots[size_t(2 * kSystemLayer + int(g.layers[kSystemLayer].tr.front_selector & 1))].swap_at_end = false;
}

LoaderFailure load_cover(GraphicsState& g, const ResourceState& res, const char* name, int transition) {
    const TransitionRecord& t = transition_record(res.config, transition);
    g.layers[kSystemLayer].tr.active_mode = t.mode <= 4 ? t.mode : 0;
    Plain plain = plain_cover(name);
    if (plain == Plain::kNone) return disp_load_mcg(g, res, picture_path(res.paths, name), transition);
    fill_cover(g, plain, t);
    return {};
}

LoaderFailure bring_cover_in(GraphicsState& g, const ResourceState& res, int transition, uint32_t now) {
    const TransitionRecord& t = transition_record(res.config, transition);
    Layer& L = g.layers[kSystemLayer];
    ImageSlot& s = g.slots[kCoverSlot];
    LoaderFailure failure;
    if (s.shown) {
        s.in_transition = s.draw_enable = true;
        mark_layer_live(g, kSystemLayer);
        failure = system_layer_mask(g, res.paths, t);
        // Mode 0 is a cut and needs no clock.
        if (L.tr.active_mode != 0) {
            L.tr.duration = L.tr.pending_duration;
            L.tr.start_time = now;
        }
        mark_effect_running(g, kSystemLayer);
    }
    s.outgoing = s.swap_at_end = false;
    g.system_layer_active = true;
    return failure;
}

LoaderFailure cover_gives_way(GraphicsState& g, const Paths& paths, const TransitionRecord& t, uint32_t now) {
    Layer& L = g.layers[kSystemLayer];
    L.tr.active_mode = t.mode <= 4 ? t.mode : 0;
    ImageSlot& s = g.slots[kCoverSlot];
    if (!s.shown) return {};
    s.outgoing = s.in_transition = s.draw_enable = true;
    mark_layer_live(g, kSystemLayer);
    if (L.tr.active_mode != 0) {
        L.tr.duration = t.duration;
        L.tr.start_time = now;
    }
    LoaderFailure failure;
    // Clearing the name in the other modes makes a later masked transition with a non-empty name
    // load its mask again.
    if (t.mode == 4) failure = system_layer_mask(g, paths, t);
    else L.tr.mask_name.fill(0);
    mark_effect_running(g, kSystemLayer);
    return failure;
}

}  // namespace q
