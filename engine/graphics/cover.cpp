#include "engine/graphics/cover.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "engine/engine.h"
#include "engine/graphics/layer_ops.h"
#include "engine/graphics/picture_loaders.h"

namespace q {
namespace {

constexpr size_t kPlainCoverBytes = size_t(kScreenPixels) * 4 + 1;

enum class Plain : uint8_t { kNone, kWhite, kBlack };

Plain plain_cover(const char* name) {
    std::string up(name);
    for (char& c : up) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (up == "WHITE") return Plain::kWhite;
    if (up == "BLACK") return Plain::kBlack;
    return Plain::kNone;
}

void fill_cover(Engine& eng, Plain plain, const TransitionRecord& t) {
    GraphicsState& g = eng.gfx;
    ImageSlot& s = g.slots[kCoverSlot];
    if (!s.buffer.reserve(kPlainCoverBytes)) return;
    s.pixels = s.buffer.pixels();
    std::memset(s.buffer.data(), plain == Plain::kWhite ? 0xFF : 0x00, size_t(kScreenPixels) * 4);
    s.frame_width = s.width = kScreenWidth;
    s.frame_height = s.height = kScreenHeight;
    s.offset_x = s.offset_y = 0;
    s.base_x = s.base_y = 0;
    s.has_alpha = false;
    s.shown = true;
    Layer& L = g.layers[kSystemLayer];
    if (!L.in_use) start_canvas(L, kScreenWidth, kScreenHeight);
    s.canvas_x = 0;
    s.canvas_row = int32_t(L.canvas_height) - kScreenHeight;
    L.tr.outgoing_only = false;
    L.tr.pending_mode = t.mode <= 4 ? t.mode : 0;
    L.tr.pending_duration = t.duration;
    L.tr.pending = true;
}

}  // namespace

void system_layer_mask(Engine& eng, const TransitionRecord& t) {
    LayerTransition& tr = eng.gfx.layers[kSystemLayer].tr;
    if (t.mode != 4) return;
    tr.pending_softness = std::max<uint8_t>(t.softness, 1);
    if (tr.mask_loaded && std::strncmp(tr.mask_name.data(), t.mask.data(), kMaskNameSize) == 0) return;
    std::memcpy(tr.mask_name.data(), t.mask.data(), kMaskNameSize);
    tr.mask_name[kMaskNameSize - 1] = 0;
    disp_load_msk(eng, kSystemLayer);
}

void remove_cover(GraphicsState& g) {
    clear_system_layer(g);
    g.system_layer_active = false;
}

void keep_front_after_cover(GraphicsState& g) {
    g.slots[size_t(2 * kSystemLayer + int(g.layers[kSystemLayer].tr.front_selector & 1))].swap_at_end = false;
}

void show_cover(Engine& eng, const char* name, int transition) {
    GraphicsState& g = eng.gfx;
    const TransitionRecord& t = transition_record(eng, transition);
    Layer& L = g.layers[kSystemLayer];
    L.tr.active_mode = t.mode <= 4 ? t.mode : 0;
    Plain plain = plain_cover(name);
    if (plain != Plain::kNone) fill_cover(eng, plain, t);
    else disp_load_mcg(eng, picture_path(eng, name), transition);
    ImageSlot& s = g.slots[kCoverSlot];
    if (s.shown) {
        s.in_transition = s.draw_enable = true;
        mark_layer_live(g, kSystemLayer);
        system_layer_mask(eng, t);
        if (L.tr.active_mode != 0) {
            L.tr.duration = L.tr.pending_duration;
            L.tr.start_time = eng.game.tick_time;
        }
        mark_effect_running(g, kSystemLayer);
    }
    s.outgoing = s.swap_at_end = false;
    g.system_layer_active = true;
}

void cover_gives_way(Engine& eng, const TransitionRecord& t) {
    GraphicsState& g = eng.gfx;
    Layer& L = g.layers[kSystemLayer];
    L.tr.active_mode = t.mode <= 4 ? t.mode : 0;
    ImageSlot& s = g.slots[kCoverSlot];
    if (!s.shown) return;
    s.outgoing = s.in_transition = s.draw_enable = true;
    mark_layer_live(g, kSystemLayer);
    if (L.tr.active_mode != 0) {
        L.tr.duration = t.duration;
        L.tr.start_time = eng.game.tick_time;
    }
    if (t.mode == 4) system_layer_mask(eng, t);
    else L.tr.mask_name.fill(0);
    mark_effect_running(g, kSystemLayer);
}

}  // namespace q
