#include "engine/graphics/graphics_dump.h"

#include <cstring>
#include <string>

#include "common/sjis.h"
#include "common/wrap_int.h"
#include "engine/graphics/transition_end.h"
#include "engine/engine.h"

namespace q {
namespace {

nlohmann::json dump_slot(const ImageSlot& s, int index) {
    return {{"slot", index},
            {"shown", s.shown != 0},
            {"outgoing", s.outgoing != 0},
            {"in_transition", s.in_transition != 0},
            {"draw_enable", s.draw_enable != 0},
            {"swap_at_end", s.swap_at_end != 0},
            {"has_alpha", s.has_alpha != 0},
            {"frame", {s.frame_width, s.frame_height}},
            {"size", {s.width, s.height}},
            {"offset", {s.offset_x, s.offset_y}},
            {"canvas", {s.canvas_x, s.canvas_row}},
            {"buffer_bytes", s.buffer.capacity()}};
}

nlohmann::json dump_transition(const LayerTransition& tr) {
    nlohmann::json j = {{"mode", tr.active_mode},
                        {"start_ms", tr.start_time},
                        {"duration", tr.duration},
                        {"pending", tr.pending != 0},
                        {"pending_mode", tr.pending_mode},
                        {"front_selector", tr.front_selector}};
    if (tr.mask_loaded) {
        j["mask"] = cp932_to_utf8(std::string(tr.mask_name.data(), strnlen(tr.mask_name.data(), tr.mask_name.size())));
        j["softness"] = tr.softness;
    }
    return j;
}

bool layer_used(const GraphicsState& g, int layer) {
    return g.layers[size_t(layer)].in_use || g.slots[size_t(2 * layer)].shown || g.slots[size_t(2 * layer + 1)].shown;
}

}  // namespace

void dump_graphics_state(const Engine& eng, nlohmann::json& out) {
    const GraphicsState& g = eng.gfx;
    nlohmann::json layers = nlohmann::json::array();
    for (int i = 0; i < kLayerCount; ++i) {
        if (!layer_used(g, i)) continue;
        const Layer& L = g.layers[size_t(i)];
        nlohmann::json j = {{"layer", i},
                            {"in_use", L.in_use != 0},
                            {"canvas", {L.canvas_width, L.canvas_height}},
                            {"view", {{"left", L.view_left}, {"bottom", L.view_bottom},
                                      {"right", L.view_right}, {"top", L.view_top}}},
                            {"front", front_slot(g, i)},
                            {"transition", dump_transition(L.tr)},
                            {"slots", {dump_slot(g.slots[size_t(2 * i)], 2 * i),
                                       dump_slot(g.slots[size_t(2 * i + 1)], 2 * i + 1)}}};
        if (L.window.enabled)
            j["screen_window"] = {{"x", L.window.x}, {"y", wrap_sub(kFrameHeight, L.window.top_row)},
                                  {"width", L.window.width}, {"height", L.window.height}};
        layers.push_back(std::move(j));
    }
    out["layers"] = std::move(layers);
    out["snapshot_valid"] = g.snapshot_valid != 0;
    out["system_layer_active"] = g.system_layer_active != 0;
}

}  // namespace q
