/*
 * Takes a layer out of a running transition and leaves it settled. A layer owns two neighbouring
 * image slots, and the low bit of its front selector tells which one is in front, so a swap flips
 * that bit and moves no pixels. The draw routine ends a transition through the slot it draws,
 * while finish_transition settles both slots at once; either way the active mode ends at 0.
 */
#include "engine/graphics/transition_end.h"

namespace q {
namespace {

void clear_transition_flags(ImageSlot& s) {
    s.outgoing = false;
    s.swap_at_end = false;
    s.draw_enable = false;
    s.in_transition = false;
}

// A frame animation that runs in this slot stops with it.
void stop_animation_in(GraphicsState& g, int layer, int slot) {
    FrameAnimation& anim = g.layers[size_t(layer)].anim;
    // The animation belongs to the layer, so retiring one slot must not stop an animation that
    // runs in the other.
    if (!anim.running || anim.slot != uint32_t(slot)) return;
    anim.running = false;
    anim.looped = false;
    anim.shown = false;
    g.slots[size_t(slot)].shown = false;
}

void end_outgoing(GraphicsState& g, int layer, int slot) {
    Layer& L = g.layers[size_t(layer)];
    ImageSlot& s = g.slots[size_t(slot)];
    stop_animation_in(g, layer, slot);
    // Tested before the flags are cleared below. A swap leaves the slot shown and makes the other
    // one the front.
    if (s.swap_at_end) L.tr.front_selector ^= 1;
    else s.shown = false;
    clear_transition_flags(s);
    L.tr.active_mode = 0;
}

void end_incoming(GraphicsState& g, int layer, int slot) {
    Layer& L = g.layers[size_t(layer)];
    int front = front_slot(g, layer);
    // With layer 1 and selector 0 the front is slot 2; when slot 3 finishes coming in, slot 2 is
    // retired and the selector becomes 1.
    if (front != slot) {
        retire_slot(g, layer, front);
        L.tr.front_selector ^= 1;
    }
    g.slots[size_t(slot)].in_transition = false;
    L.tr.active_mode = 0;
}

}  // namespace

void retire_slot(GraphicsState& g, int layer, int slot) {
    stop_animation_in(g, layer, slot);
    ImageSlot& s = g.slots[size_t(slot)];
    s.shown = false;
    clear_transition_flags(s);
}

void end_transition_from(GraphicsState& g, int layer, int slot) {
    if (g.slots[size_t(slot)].outgoing) end_outgoing(g, layer, slot);
    else end_incoming(g, layer, slot);
}

void finish_transition(GraphicsState& g, int layer) {
    Layer& L = g.layers[size_t(layer)];
    // Both indices are taken before the selector can flip, so F and B name the same slots to the
    // end.
    int f = front_slot(g, layer), b = back_slot(g, layer);
    ImageSlot& F = g.slots[size_t(f)];
    ImageSlot& B = g.slots[size_t(b)];
    if (F.outgoing && F.swap_at_end) {
        // Fade out and swap: F stays loaded as the back slot.
        stop_animation_in(g, layer, f);
        L.tr.front_selector ^= 1;
        F.draw_enable = false;
    } else {
        // Retiring hides F, so the F.shown test below catches only a front that stood still while
        // the back came in.
        if (F.outgoing) retire_slot(g, layer, f);
        if (B.in_transition && !B.outgoing) {
            // The incoming picture becomes the front.
            if (F.shown) retire_slot(g, layer, f);
            L.tr.front_selector ^= 1;
        }
    }
    for (ImageSlot* x : {&F, &B}) x->outgoing = x->swap_at_end = x->in_transition = false;
    L.tr.active_mode = 0;
}

}  // namespace q
