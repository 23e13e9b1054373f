/*
 * Shows a slot's thumbnail as the incoming picture of a layer. show_thumbnail reads the pixels
 * into the layer's back slot, places them on the canvas and fills the layer's pending transition
 * from a transition record. For a request that starts at once, start_now makes that transition the
 * active one; otherwise it is left pending. The size to read comes from the configured thumbnail
 * code.
 */
#include "engine/save/thumbnail_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/game_path.h"
#include "common/log.h"
#include "common/sjis.h"
#include "engine/engine.h"
#include "engine/graphics/layer_ops.h"
#include "engine/graphics/transition_end.h"
#include "engine/graphics/picture_loaders.h"
#include "engine/save/save_flow.h"
#include "engine/save/slot_file.h"
#include "engine/session/close_request.h"

namespace q {
namespace {

// T bytes at offset 4 of the slot file into the slot's buffer, as pixels.
bool read_thumbnail(const std::string& path, uint32_t bytes, ImageSlot& s) {
    FILE* f = open_game_file(path);
    if (!f) return false;
    if (!s.buffer.reserve(bytes)) {
        std::fclose(f);
        return false;
    }
    // Taken after the reserve, so that it refers to the storage sized for this thumbnail.
    s.pixels = s.buffer.pixels();
    bool ok = std::fseek(f, long(kSlotHeaderBytes), SEEK_SET) == 0 && std::fread(s.buffer.data(), 1, bytes, f) == bytes;
    std::fclose(f);
    if (!ok) return false;
    uint8_t* p = s.buffer.data();
    for (uint32_t i = 0; i < bytes / 4; ++i, p += 4)
        s.pixels[i] = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    return true;
}

// Turns the pending transition into the active one, so the pending fields must be filled first.
// Mode 0 leaves the duration and start time as they were.
void start_now(GraphicsState& g, int layer, uint32_t now) {
    Layer& L = g.layers[size_t(layer)];
    L.tr.pending = 0;
    L.tr.active_mode = L.tr.pending_mode;
    ImageSlot& F = g.slots[size_t(front_slot(g, layer))];
    ImageSlot& B = g.slots[size_t(back_slot(g, layer))];
    // A front picture that is being drawn stays drawn as the outgoing side; a hidden one takes no
    // part.
    if (F.shown && F.draw_enable) F.outgoing = F.in_transition = F.draw_enable = 1;
    B.in_transition = B.draw_enable = 1;
    mark_layer_live(g, layer);
    B.outgoing = 0;
    if (L.tr.active_mode != 0) {
        L.tr.duration = L.tr.pending_duration;
        L.tr.start_time = now;
    }
    mark_effect_running(g, layer);
}

}  // namespace

bool show_thumbnail(Engine& eng, const ThumbRequest& r) {
    GraphicsState& g = eng.gfx;
    // An invalid layer is skipped and still counts as success; false is returned only after the
    // session has been told to close.
    if (r.layer < 0 || r.layer >= kSystemLayer) return true;
    g.current_layer = r.layer;
    g.current_slot = back_slot(g, r.layer);
    ImageSlot& s = g.slots[size_t(g.current_slot)];
    s.outgoing = s.swap_at_end = s.in_transition = s.draw_enable = 0;

    const GameConfig& config = eng.res.config;
    const ThumbnailSize size = thumbnail_size(config.thumbnail_code);
    const std::string path = slot_path(eng, r.slot);
    if (!read_thumbnail(path, size.bytes(), s)) {
        // The buffer may hold part of a file by now, so the slot must not count as shown.
        s.shown = 0;
        log_line(path + ": the thumbnail cannot be read");
        show_box(eng, cp932_to_utf8(config.window_title.data()),
                 std::string("ERROR : ") + r.loader + " : " + path + "を読み込めません｡", BoxButtons::Ok);
        halt_and_close(eng.session);
        return false;
    }
    s.shown = 1;
    s.frame_width = s.width = uint32_t(size.width);
    s.frame_height = s.height = uint32_t(size.height);
    s.offset_x = s.offset_y = 0;
    s.has_alpha = 0;
    s.base_x = r.x;
    s.base_y = r.y;
    Layer& L = g.layers[size_t(r.layer)];
    // A layer already in use keeps its canvas. This has to come before canvas_height is used
    // below.
    if (!L.in_use) start_canvas(L, s.frame_width, s.frame_height);
    s.canvas_x = int32_t(s.base_x);
    // Converts a top-based y to a row counted from the bottom: canvas height 480, base_y 20 and
    // picture height 120 give 340.
    s.canvas_row = int32_t(L.canvas_height - s.base_y - s.frame_height);
    L.tr.outgoing_only = L.tr.swap_at_end = 0;

    const TransitionRecord& t = transition_record(eng, r.transition);
    // Modes above 4 become 0, so start_now sets no timing for them.
    L.tr.pending_mode = t.mode <= 4 ? t.mode : 0;
    L.tr.pending_duration = t.duration;
    if (L.tr.pending_mode == 4) {
        // Softness is raised to at least 1. The name is copied at full field size, so its last
        // byte is forced to zero to end the string before the mask is loaded.
        L.tr.pending_softness = std::max<uint8_t>(t.softness, 1);
        std::memcpy(L.tr.mask_name.data(), t.mask.data(), kMaskNameSize);
        L.tr.mask_name[kMaskNameSize - 1] = 0;
        disp_load_msk(eng, r.layer);
    }
    L.tr.pending = 1;
    L.tr.recompose = 1;
    mark_layer_live(g, r.layer);
    if (r.start == ThumbStart::kAtOnce) start_now(g, r.layer, eng.game.tick_time);
    return true;
}

}  // namespace q
