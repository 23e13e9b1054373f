/*
 * Runs the life of a layer's two picture slots, 2n and 2n+1 for layer n. A transition is first
 * stored as pending; a commit then turns it into slot flags, an active mode and a start time, and
 * starts the waiting play and motions. Before a picture is loaded, preparing brings running
 * effects to their end and picks the back slot as the target. Which slot is front depends on
 * `front_selector`, so slot numbers fetched before a swap must be fetched again after it.
 */
#include "engine/graphics/layer_ops.h"

#include <algorithm>
#include <cstring>

#include "common/wrap_int.h"
#include "engine/graphics/frame_animation.h"
#include "engine/graphics/layer_motion.h"
#include "engine/graphics/snow.h"
#include "engine/graphics/transition_end.h"
#include "engine/resources/game_config.h"

namespace q {
namespace {

// Leaves `shown` alone, so a visible picture stays visible while it drops out of its transition;
// hide_slot clears both.
void clear_slot_flags(ImageSlot& s) { s.outgoing = s.swap_at_end = s.draw_enable = s.in_transition = false; }

void hide_slot(ImageSlot& s) {
    s.shown = false;
    clear_slot_flags(s);
}

// The canvas commands stop the scrolls, the shakes and the frame animation.
void stop_2d_motion(Layer& L) {
    stop_view_motions(L);
    L.anim.running = L.anim.looped = false;
    // The pending flags go too, otherwise the next commit would start a play requested before the
    // stop.
    L.anim.pending = L.anim.loop_pending = false;
}

// Freeing a layer stops the 3D moves, rotations, spins and the zoom.
void stop_3d_motion(Layer& L) {
    for (auto& a : L.motion.move) a.flags = {};
    for (auto& a : L.motion.rotate) a.flags = {};
    for (auto& a : L.motion.spin) a.flags = {};
    L.motion.zoom.flags = {};
}

// F takes part in a transition when it is shown or holds the running animation.
bool front_takes_part(const GraphicsState& g, int layer, int f) {
    const Layer& L = g.layers[size_t(layer)];
    // A running animation counts only when it plays in this very slot; one in the back slot
    // doesn't make the front take part.
    return g.slots[size_t(f)].shown || (L.anim.running && L.anim.slot == uint32_t(f));
}

// An earlier replace whose outgoing side ended is completed: B becomes the front.
void complete_earlier_replace(GraphicsState& g, int layer) {
    int f = front_slot(g, layer), b = back_slot(g, layer);
    if (!g.slots[size_t(b)].in_transition) return;
    retire_slot(g, layer, f);
    g.slots[size_t(b)].in_transition = false;
    // Toggling the selector swaps the roles without moving pixels: slot `b` is now the front and
    // the retired `f` the back. Slot numbers the caller took earlier are stale from here on.
    g.layers[size_t(layer)].tr.front_selector ^= 1;
}

// Sets the slot flags of the pending shape; false when no slot takes part.
bool apply_shape(GraphicsState& g, int layer) {
    // Must run after complete_earlier_replace and start_pending_play, since it looks up the slots
    // afresh and reads the animation's state. The two fade-out shapes need only the front, so they
    // fail when it is empty. A replace flags the back slot even if it isn't shown yet, and
    // succeeds when either side has something to show.
    LayerTransition& tr = g.layers[size_t(layer)].tr;
    int f = front_slot(g, layer), b = back_slot(g, layer);
    ImageSlot& F = g.slots[size_t(f)];
    ImageSlot& B = g.slots[size_t(b)];
    bool front = front_takes_part(g, layer, f);
    mark_layer_live(g, layer);
    if (front) {
        F.outgoing = F.in_transition = F.draw_enable = true;
        F.swap_at_end = tr.outgoing_only && tr.swap_at_end;
    } else {
        clear_slot_flags(F);
    }
    if (tr.outgoing_only) {
        B.draw_enable = B.in_transition = B.outgoing = B.swap_at_end = false;
        return front;
    }
    B.in_transition = B.draw_enable = true;
    B.outgoing = B.swap_at_end = false;
    return front || B.shown;
}

}  // namespace

// With nothing visible the request is dropped together with any waiting play, and both slots lose
// their transition flags. Otherwise the pending mode becomes active, an unfinished replace is
// completed, the play starts and the new shape is applied, in that order.
void start_pending_transition(GraphicsState& g, int layer, uint32_t now) {
    Layer& L = g.layers[size_t(layer)];
    L.tr.pending = false;
    L.tr.start_after_mask = false;
    int f = front_slot(g, layer), b = back_slot(g, layer);
    bool visible = g.slots[size_t(f)].shown || g.slots[size_t(b)].shown || L.anim.shown;
    if (!visible) {
        L.anim.pending = L.anim.loop_pending = false;
        clear_slot_flags(g.slots[size_t(f)]);
        clear_slot_flags(g.slots[size_t(b)]);
        return;
    }
    L.tr.active_mode = L.tr.pending_mode;
    mark_effect_running(g, layer);
    complete_earlier_replace(g, layer);
    start_pending_play(g, layer, now);
    if (!apply_shape(g, layer)) {
        L.tr.active_mode = 0;
        return;
    }
    // Mode 0 is a cut and needs no clock, so duration and start time keep their old values.
    if (L.tr.active_mode != 0) {
        L.tr.duration = L.tr.pending_duration;
        L.tr.start_time = now;
    }
}

namespace {

// Resets canvas, view, window, 3D placement and effects, but doesn't itself touch `tr.pending` or
// `anim.shown`; clear_layers resets those afterwards.
void empty_layer(GraphicsState& g, int layer) {
    hide_slot(g.slots[size_t(2 * layer)]);
    hide_slot(g.slots[size_t(2 * layer + 1)]);
    Layer& L = g.layers[size_t(layer)];
    L.in_use = false;
    L.canvas_width = L.canvas_height = 0;
    L.view_left = L.view_bottom = L.view_right = L.view_top = 0;
    L.tr.active_mode = 0;
    L.window = {};
    Placement3D& p = L.p3d;
    p.plane_width = p.plane_height = 0;
    p.default_depth = 0;
    p.interlace = 0;
    p.x = p.y = p.depth = 0;
    p.rot_x = p.rot_y = p.rot_z = 0;
    stop_2d_motion(L);
    stop_3d_motion(L);
}

}  // namespace

// View rows count upwards from the canvas bottom, so the top edge is the canvas height. A canvas
// of kScreenHeight + 100 rows gets view_bottom 100; one of 100 rows gets view_bottom 0 and
// view_top 100, a view shorter than the screen.
void start_canvas(Layer& L, uint32_t width, uint32_t height) {
    L.canvas_width = width;
    L.canvas_height = height;
    L.view_left = 0;
    L.view_right = int32_t(std::min<uint32_t>(width, kScreenWidth));
    L.view_top = int32_t(height);
    L.view_bottom = height >= uint32_t(kScreenHeight) ? wrap_sub(int32_t(height), kScreenHeight) : 0;
    L.in_use = true;
}

// Unlike freeing, this keeps the layer's 3D placement. The pending transition is dropped so that a
// later commit can't start it on the new canvas.
void declare_canvas(GraphicsState& g, int layer, uint32_t width, uint32_t height) {
    Layer& L = g.layers[size_t(layer)];
    start_canvas(L, width, height);
    L.tr.active_mode = 0;
    L.tr.pending = false;
    for (int s = 2 * layer; s <= 2 * layer + 1; ++s) hide_slot(g.slots[size_t(s)]);
    L.window = {};
    stop_2d_motion(L);
}

void free_layer(GraphicsState& g, int layer) { empty_layer(g, layer); }

// Both ends of the range are included. The frame is zeroed whatever the range, so the snapshot no
// longer matches it and is marked invalid.
void clear_layers(GraphicsState& g, int first, int last) {
    for (int layer = first; layer <= last; ++layer) {
        empty_layer(g, layer);
        Layer& L = g.layers[size_t(layer)];
        L.tr.pending = false;
        L.anim.shown = false;
        L.motion.spin_stop_pending = false;
    }
    if (first == 0) reset_snow(g.snow);  // the scene's snow goes with the scene layers
    if (!g.frame.empty()) std::memset(g.frame.data(), 0, g.frame.size() * sizeof(g.frame[0]));
    g.frame_rewritten = true;
    g.snapshot_valid = false;
}

void clear_system_layer(GraphicsState& g) {
    for (int s : {2 * kSystemLayer, 2 * kSystemLayer + 1}) hide_slot(g.slots[size_t(s)]);
    Layer& L = g.layers[size_t(kSystemLayer)];
    L.in_use = false;
    L.tr.front_selector = 0;
    L.tr.active_mode = 0;
    L.tr.pending = false;
    L.tr.outgoing_only = L.tr.swap_at_end = false;
    L.tr.recompose = false;
}

void prepare_layer(GraphicsState& g, int layer) {
    freeze_play_once(g, layer);
    finish_transition(g, layer);
    end_motions_at_once(g, layer);
    g.current_layer = layer;
    // Looked up last, because ending a replace can exchange front and back; an earlier lookup
    // could name the slot that is now on show.
    g.current_slot = back_slot(g, layer);
}

void prepare_layer_at(GraphicsState& g, int layer, uint32_t x, uint32_t y) {
    prepare_layer(g, layer);
    // `current_slot` is valid for this layer only after prepare_layer has set it.
    ImageSlot& back = g.slots[size_t(g.current_slot)];
    back.base_x = x;
    back.base_y = y;
}

void complete_all_layers(GraphicsState& g) {
    // Stops before the system layer and, unlike prepare_layer, leaves the current layer and slot
    // as they were.
    for (int layer = 0; layer < kSystemLayer; ++layer) {
        freeze_play_once(g, layer);
        finish_transition(g, layer);
        end_motions_at_once(g, layer);
    }
}

// A mode above 4 is stored as 0, so mode 7 becomes a cut. The shape is kept as two flags: a
// replace sets neither, a fade-out that clears sets only `outgoing_only`, and one that swaps sets
// both.
void set_pending_transition(GraphicsState& g, int layer, const TransitionRecord& t, TransitionShape shape) {
    LayerTransition& tr = g.layers[size_t(layer)].tr;
    tr.pending_mode = t.mode <= 4 ? t.mode : 0;
    tr.pending_duration = t.duration;
    if (tr.pending_mode == 4) tr.pending_softness = std::max<uint8_t>(t.softness, 1);
    tr.outgoing_only = shape != TransitionShape::kReplace;
    tr.swap_at_end = shape == TransitionShape::kFadeOutSwap;
    tr.pending = true;
}

void commit_layer(GraphicsState& g, int layer, uint32_t now) {
    Layer& L = g.layers[size_t(layer)];
    if (!L.tr.pending && (L.anim.pending || L.anim.loop_pending)) {
        // A play without a pending transition shows its frames as a cut.
        L.tr.pending_mode = 0;
        L.tr.outgoing_only = L.tr.swap_at_end = false;
        L.tr.pending = true;
    }
    if (L.tr.pending) start_pending_transition(g, layer, now);
    // Visibility is worked out after the transition has started, since that can swap the slots and
    // start a play; the motions must see the resulting state.
    int f = front_slot(g, layer), b = back_slot(g, layer);
    bool visible = g.slots[size_t(f)].shown || g.slots[size_t(b)].shown || L.anim.shown;
    start_pending_motions(g, layer, visible, now);
}

void start_transition_now(GraphicsState& g, int layer, const TransitionRecord& t, TransitionShape shape,
                          uint32_t now) {
    set_pending_transition(g, layer, t, shape);
    start_pending_transition(g, layer, now);
}

// Relies on the pending mode and duration already being stored. It always uses the replace shape,
// starts no waiting play or motions, and flags the back slot only if it takes part.
void commit_loaded_layer(GraphicsState& g, int layer, uint32_t now, bool first_context) {
    Layer& L = g.layers[size_t(layer)];
    L.tr.pending = false;
    L.tr.active_mode = L.tr.pending_mode;
    mark_effect_running(g, layer);
    int f = front_slot(g, layer), b = back_slot(g, layer);
    auto takes_part = [&](int s) {
        return g.slots[size_t(s)].shown || (first_context && L.anim.slot == uint32_t(s) && L.anim.shown);
    };
    ImageSlot& F = g.slots[size_t(f)];
    ImageSlot& B = g.slots[size_t(b)];
    bool front = takes_part(f), back = takes_part(b);
    if (front) F.outgoing = F.in_transition = F.draw_enable = true;
    F.swap_at_end = false;
    if (back) B.in_transition = B.draw_enable = true;
    B.outgoing = B.swap_at_end = false;
    if (!front && !back) L.tr.active_mode = 0;
    if (L.tr.active_mode != 0) {
        L.tr.duration = L.tr.pending_duration;
        L.tr.start_time = now;
    }
}

// Turns the top-down y into bottom-up rows: with a canvas 1000 high and y = 100, view_top is 900.
// Nothing is clamped to the canvas, so the view can reach past its edges.
void move_view(GraphicsState& g, int layer, uint32_t x, uint32_t y) {
    Layer& L = g.layers[size_t(layer)];
    L.view_left = int32_t(x);
    L.view_right = wrap_add(int32_t(x), kScreenWidth);
    L.view_top = int32_t(L.canvas_height - y);
    L.view_bottom = wrap_sub(L.view_top, kScreenHeight);
    L.tr.recompose = true;
    mark_layer_live(g, layer);
}

void set_screen_window(GraphicsState& g, int layer, int32_t x, int32_t y, int32_t width, int32_t height) {
    ScreenWindow& w = g.layers[size_t(layer)].window;
    w.enabled = true;
    w.x = x;
    // Rows count from the screen bottom, so y = 0 gives kScreenHeight, the top edge.
    w.top_row = wrap_sub(kScreenHeight, y);
    w.width = width;
    w.height = height;
}

void remove_screen_window(GraphicsState& g, int layer) {
    g.layers[size_t(layer)].window = {};
    g.layers[size_t(layer)].tr.recompose = true;
    mark_layer_live(g, layer);
}

void set_current_layer(GraphicsState& g, int layer) { g.current_layer = layer; }
// The flag lasts until start_pending_transition clears it.
void start_after_mask(GraphicsState& g, int layer) { g.layers[size_t(layer)].tr.start_after_mask = true; }
void request_recompose(GraphicsState& g, int layer) {
    g.layers[size_t(layer)].tr.recompose = true;
    mark_layer_live(g, layer);
}
void drop_snapshot(GraphicsState& g) { g.snapshot_valid = false; }

void take_snapshot(GraphicsState& g) {
    // The copy below writes through `snapshot.begin()` and needs a buffer of the frame's size.
    if (g.snapshot.size() != g.frame.size()) g.snapshot.resize(g.frame.size());
    std::copy(g.frame.begin(), g.frame.end(), g.snapshot.begin());
    g.snapshot_valid = true;
}

}  // namespace q
