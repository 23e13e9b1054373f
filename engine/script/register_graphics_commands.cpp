// Layers, pictures and transitions: canvases (0x50, 0x53, 0x54), clearing
// (0x5A-0x5C), picture loads (0x60-0x63), commits (0x70-0x72), transitions
// (0x73-0x78) and screen windows (0xA0, 0xA1). None of them draws: they change
// layer and slot records and post loads; the next composition shows the result.
#include <cstring>

#include "engine/graphics/layer_ops.h"
#include "engine/graphics/transition_end.h"
#include "engine/graphics/picture_loaders.h"
#include "engine/script/command_groups.h"
#include "engine/script/effect_commands.h"
#include "engine/script/handler_helpers.h"
#include "engine/script/operands.h"
#include "engine/engine.h"
#include "engine/text/message_render.h"

namespace q {
namespace {

// A layer operand; it becomes the current layer.
int read_layer(Engine& eng) {
    int layer = read_byte_one(eng);
    set_current_layer(eng.gfx, layer);
    return layer;
}

void declare_canvas_cmd(Engine& eng) {
    int layer = read_layer(eng);
    uint32_t w = read_dword(eng), h = read_dword(eng);
    if (!stopped(eng)) declare_canvas(eng.gfx, layer, w, h);
    set_present(eng);
}

void free_layer_cmd(Engine& eng) {
    int layer = read_layer(eng);
    if (!stopped(eng)) free_layer(eng.gfx, layer);
    set_present(eng);
}

void move_view_cmd(Engine& eng) {
    int layer = read_layer(eng);
    uint32_t x = read_dword(eng), y = read_dword(eng);
    if (!stopped(eng)) move_view(eng.gfx, layer, x, y);
    set_present(eng);
}

// The frame buffer is cleared, so neither the snapshot nor the message window's
// saved background shows what is on screen any more.
template <int First, int Last>
void clear_layers_cmd(Engine& eng) {
    clear_layers(eng.gfx, First, Last);
    forget_saved_window(eng.text.render);
    set_present(eng);
}

// 0x60-0x63: prepare the layer, then ask the main thread for the picture.
template <bool At, bool AtOnce>
void load_picture_cmd(Engine& eng) {
    int layer = read_layer(eng);
    std::string name = read_string(eng);
    uint32_t x = At ? read_dword(eng) : 0, y = At ? read_dword(eng) : 0;
    int transition = read_byte(eng);
    if (!stopped(eng)) {
        prepare_layer_at(eng.gfx, layer, x, y);
        post_picture_load(eng.gfx, running_context(eng), layer, eng.gfx.current_slot, picture_path(eng.res.paths, name), transition,
                          AtOnce);
    }
    if (AtOnce) set_present(eng);
    else toggle_present(eng);
}

// 0x70 and the layer part of 0x71: N flag bytes, layer i committed when its byte is set.
void commit_flagged_layers(Engine& eng) {
    uint8_t n = read_raw8(eng);
    const uint8_t* flags = read_raw_bytes(eng, n);
    if (!flags) return;
    for (int i = 0; i < n; ++i)
        if (flags[i]) commit_layer(eng.gfx, i, eng.game.tick_time);
}

void commit_cmd(Engine& eng) {
    commit_flagged_layers(eng);
    set_present(eng);
}

void commit_with_snow_cmd(Engine& eng) {
    commit_flagged_layers(eng);
    if (const uint8_t* flags = read_raw_bytes(eng, 3)) commit_snow_systems(eng, flags);
    set_present(eng);
}

void commit_all_cmd(Engine& eng) {
    for (int i = 0; i < kSystemLayer; ++i) commit_layer(eng.gfx, i, eng.game.tick_time);
    commit_snow_systems(eng, nullptr);
    set_present(eng);
}

template <TransitionShape Shape>
void pending_transition_cmd(Engine& eng) {
    int layer = read_layer(eng);
    int number = read_byte(eng);
    if (!stopped(eng)) {
        const TransitionRecord& t = transition_record(eng.res.config, number);
        set_pending_transition(eng.gfx, layer, t, Shape);
        request_mask(eng.gfx, eng.res.paths, running_context(eng), layer, t);
    }
    toggle_present(eng);
}

// The immediate forms start at once, or, when their mask must be loaded first,
// as soon as the mask loader has it.
template <TransitionShape Shape>
void immediate_transition_cmd(Engine& eng) {
    int layer = read_layer(eng);
    int number = read_byte(eng);
    if (!stopped(eng)) {
        GraphicsState& g = eng.gfx;
        const TransitionRecord& t = transition_record(eng.res.config, number);
        prepare_layer(g, layer);
        bool mask_coming = request_mask(eng.gfx, eng.res.paths, running_context(eng), layer, t);
        set_pending_transition(g, layer, t, Shape);
        if (mask_coming) start_after_mask(g, layer);
        else start_pending_transition(g, layer, eng.game.tick_time);
    }
    set_present(eng);
}

void set_screen_window_cmd(Engine& eng) {
    int layer = read_layer(eng);
    int32_t x = int32_t(read_dword(eng)), y = int32_t(read_dword(eng));
    int32_t w = int32_t(read_dword(eng)), h = int32_t(read_dword(eng));
    if (!stopped(eng)) set_screen_window(eng.gfx, layer, x, y, w, h);
    set_present(eng);
}

void remove_screen_window_cmd(Engine& eng) {
    int layer = read_layer(eng);
    if (!stopped(eng)) remove_screen_window(eng.gfx, layer);
    set_present(eng);
}

}  // namespace

void register_graphics_commands(OpcodeTable& table) {
    auto& h = table.handlers;
    h[0x50] = declare_canvas_cmd;
    h[0x53] = free_layer_cmd;
    h[0x54] = move_view_cmd;
    h[0x5A] = clear_layers_cmd<0, kSystemLayer - 1>;
    h[0x5B] = clear_layers_cmd<0, kSceneLayerCount - 1>;
    h[0x5C] = clear_layers_cmd<kFirstOverlayLayer, kSystemLayer - 1>;
    h[0x60] = load_picture_cmd<false, false>;
    h[0x61] = load_picture_cmd<true, false>;
    h[0x62] = load_picture_cmd<false, true>;
    h[0x63] = load_picture_cmd<true, true>;
    h[0x70] = commit_cmd;
    h[0x71] = commit_with_snow_cmd;
    h[0x72] = commit_all_cmd;
    h[0x73] = pending_transition_cmd<TransitionShape::kReplace>;
    h[0x74] = immediate_transition_cmd<TransitionShape::kReplace>;
    h[0x75] = pending_transition_cmd<TransitionShape::kFadeOutSwap>;
    h[0x76] = immediate_transition_cmd<TransitionShape::kFadeOutSwap>;
    h[0x77] = pending_transition_cmd<TransitionShape::kFadeOutClear>;
    h[0x78] = immediate_transition_cmd<TransitionShape::kFadeOutClear>;
    h[0xA0] = set_screen_window_cmd;
    h[0xA1] = remove_screen_window_cmd;
    register_effect_commands(table);
}

}  // namespace q
