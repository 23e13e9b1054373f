/*
 * Builds the frame buffer in passes and keeps track of how much has to be drawn again.
 * compose_frame holds the order: the scene pass when a full redraw is due, then settle_scene, then
 * the overlays, then the system layer. settle_scene has to come before the overlays because it
 * copies the frame buffer as it stands into the snapshot. Drawing and scanning share the hint
 * bytes: an effect whose layer was not marked is neither stepped here nor seen by the scans, and
 * the scans clear the hint of a layer they find at rest.
 */
#include "engine/graphics/frame_compose.h"
#include "engine/graphics/graphics_state.h"

#include <cstring>

#include <algorithm>

#include "engine/graphics/draw_dispatch.h"
#include "engine/graphics/frame_animation.h"
#include "engine/graphics/layer_motion.h"
#include "engine/graphics/snow.h"
#include "engine/graphics/level.h"

namespace q {
namespace {

// False while the frame vector is empty; draw_layer then skips the pixel work but still runs the
// level routine.
bool frame_ready(const GraphicsState& g) { return g.frame.size() == size_t(kScreenPixels); }

bool slot_drawn(const ImageSlot& s, const Layer& L) { return s.draw_enable && (s.shown || L.anim.shown); }

void compose_range(GraphicsState& g, uint32_t now, bool snow_animated, int first, int last) {
    for (int L = first; L <= last; ++L) {
        step_layer_effects(g, L, now);
        draw_layer(g, L, now);
        // Snow follows its layer at once, so it lies over layer L and under the layers after it.
        if (L < kSceneLayerCount) step_and_draw_snow(g, L, now, snow_animated);
    }
}

}  // namespace

void draw_layer(GraphicsState& g, int layer, uint32_t now) {
    Layer& L = g.layers[size_t(layer)];
    bool level_done = false;
    // With both slots drawn, one call may paint the pair together. It needs the level first; if it
    // declines, the loop below draws the slots singly and level_done prevents a second level run.
    if (frame_ready(g) && slot_drawn(g.slots[size_t(2 * layer)], L) && slot_drawn(g.slots[size_t(2 * layer + 1)], L)) {
        run_level_routine(g.level, L.tr, now);
        level_done = true;
        if (draw_cross_fade_pair(g, layer)) {
            L.tr.recompose = false;
            return;
        }
    }
    for (int slot = 2 * layer; slot <= 2 * layer + 1; ++slot) {
        if (!slot_drawn(g.slots[size_t(slot)], L)) continue;
        if (!level_done) {
            run_level_routine(g.level, L.tr, now);
            level_done = true;
        }
        // draw_current_slot gets only `g`, so these two fields tell it what to draw.
        g.current_layer = layer;
        g.current_slot = slot;
        if (frame_ready(g)) draw_current_slot(g);
    }
    // Cleared even when no slot was drawn; otherwise layers_live would report the layer live for
    // good.
    L.tr.recompose = false;
}

void step_layer_effects(GraphicsState& g, int layer, uint32_t now) {
    if (!g.effect_hint[size_t(layer)]) return;  // nothing was started on it since it went idle
    const Layer& L = g.layers[size_t(layer)];
    if (L.anim.running) advance_frame_animation(g, layer, now);
    step_layer_motion(g, layer, now);
}

void compose_scene_layers(GraphicsState& g, uint32_t now, bool snow_animated) {
    g.snapshot_valid = false;
    if (!g.frame.empty()) std::memset(g.frame.data(), 0, g.frame.size() * sizeof(g.frame[0]));
    compose_range(g, now, snow_animated, 0, kSceneLayerCount - 1);
    ++g.scene_composed;
    g.frame_rewritten = true;
}

bool layers_live(const GraphicsState& g, int first, int last) {
    if (g.live_hints_set == 0) return false;
    for (int L = next_marked(g.live_hint, first, last); L <= last; L = next_marked(g.live_hint, L + 1, last)) {
        const Layer& layer = g.layers[size_t(L)];
        if (g.slots[size_t(2 * L)].in_transition || g.slots[size_t(2 * L + 1)].in_transition) return true;
        if (layer.tr.recompose) return true;
        if (g.effect_hint[size_t(L)] && (layer.anim.running || motion_running(layer.motion))) return true;
        // A set effect hint keeps the live hint too, even with nothing running. layers_busy clears
        // the effect hint first, and a later scan here can then drop this one.
        if (!g.effect_hint[size_t(L)]) clear_live_hint(g, L);  // still until something starts again
    }
    return false;
}

bool scene_live(const GraphicsState& g, bool snow_animated) {
    return layers_live(g, 0, kSceneLayerCount - 1) || snow_live(g.snow, snow_animated);
}

bool layers_busy(const GraphicsState& g, int first, int last) {
    // A snow system that is still fading in or out holds the main context.
    if (first == 0)
        for (const SnowSystem& sys : g.snow.systems)
            if (sys.enabled && sys.tr.active_mode != 0) return true;
    if (g.effect_hints_set == 0) return false;
    for (int L = next_marked(g.effect_hint, first, last); L <= last; L = next_marked(g.effect_hint, L + 1, last)) {
        const Layer& layer = g.layers[size_t(L)];
        if (layer.tr.active_mode != 0 || layer.anim.running || motion_blocks(layer.motion)) return true;
        // A motion may run without blocking. Its hint must stay, because step_layer_effects skips
        // unmarked layers and the motion would stop moving.
        if (!motion_running(layer.motion)) clear_effect_hint(g, L);
    }
    return false;
}

bool layer_effects_running(const GraphicsState& g) { return layers_live(g, 0, kLayerCount - 1); }

bool settle_scene(GraphicsState& g, bool snow_animated) {
    // The snapshot is taken only from a frame buffer that holds a scene pass of
    // this frame, before anything else is drawn over it.
    bool fresh = g.scene_composed != g.scene_settled;
    g.scene_settled = g.scene_composed;
    if (scene_live(g, snow_animated)) {
        g.full_redraw = true;
        g.snapshot_armed = false;
        return false;
    }
    if (g.snapshot_valid) return false;
    // Example: the scene goes still at pass 10, which arms and asks for a redraw; pass 11 arrives
    // armed and fresh and is copied. An armed call with the counter still at 10 asks for another
    // pass instead.
    if (!g.snapshot_armed || !fresh) {
        g.snapshot_armed = true;
        g.full_redraw = true;
        return false;
    }
    if (g.snapshot.size() == g.frame.size()) std::copy(g.frame.begin(), g.frame.end(), g.snapshot.begin());
    g.snapshot_valid = true;
    g.snapshot_armed = false;
    return true;
}

bool overlay_pass_due(GraphicsState& g, bool scene_ran) {
    if (layers_live(g, kFirstOverlayLayer, kSystemLayer - 1)) {
        g.overlay_still_passes = 0;
        return true;
    }
    // After the last live pass the count goes 0, 1, 2 over two more passes; from then on the
    // overlays run only along with the scene.
    if (g.overlay_still_passes < 2) {
        ++g.overlay_still_passes;
        return true;
    }
    return scene_ran;
}

void compose_overlay_layers(GraphicsState& g, uint32_t now) {
    compose_range(g, now, false, kFirstOverlayLayer, kSystemLayer - 1);  // no snow above the scene
    g.frame_rewritten = true;
}

void compose_system_layer(GraphicsState& g, uint32_t now) {
    if (!g.system_layer_active) return;
    // Only drawn, not stepped: motions and frame animations of this layer do not advance here.
    draw_layer(g, kSystemLayer, now);
    g.frame_rewritten = true;
}

void compose_frame(GraphicsState& g, uint32_t now, bool snow_animated) {
    bool scene = g.full_redraw;
    if (scene) {
        // Cleared before settle_scene, which may set it again for the next frame; clearing it
        // afterwards would lose that request.
        g.full_redraw = false;
        compose_scene_layers(g, now, snow_animated);
        settle_scene(g, snow_animated);
    }
    if (overlay_pass_due(g, scene)) compose_overlay_layers(g, now);
    compose_system_layer(g, now);
}

void request_full_redraw(GraphicsState& g) { g.full_redraw = true; }
void full_redraw_done(GraphicsState& g) { g.full_redraw = false; }

bool take_frame_rewritten(GraphicsState& g) {
    const bool rewritten = g.frame_rewritten;
    g.frame_rewritten = false;
    return rewritten;
}

void mark_frame_rewritten(GraphicsState& g) { g.frame_rewritten = true; }

}  // namespace q
