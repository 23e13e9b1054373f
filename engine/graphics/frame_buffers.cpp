#include "engine/graphics/frame_buffers.h"

#include "common/screen_size.h"

namespace q {
namespace {

template <typename T>
void release_vector(std::vector<T>& v) {
    v.clear();
    v.shrink_to_fit();
}

void release_hidden_slots(GraphicsState& g) {
    for (ImageSlot& slot : g.slots) {
        if (slot.shown || !slot.buffer.allocated()) continue;
        if (slot.pixels == slot.buffer.pixels()) slot.pixels = nullptr;
        slot.buffer.release();
    }
}

void release_system_mask(GraphicsState& g) {
    const ImageSlot& a = g.slots[2 * kSystemLayer];
    const ImageSlot& b = g.slots[2 * kSystemLayer + 1];
    LayerTransition& tr = g.layers[kSystemLayer].tr;
    if (!tr.mask_plane || a.in_transition || b.in_transition || g.system_layer_active) return;
    tr.mask_plane.reset();
    tr.mask_loaded = false;
}

// A layer's frames while its animation neither shows nor waits for a commit.
void release_idle_animations(GraphicsState& g) {
    for (Layer& layer : g.layers) {
        FrameAnimation& a = layer.anim;
        if (a.shown || a.running || a.pending || a.loop_pending || !a.block.allocated()) continue;
        a.block.release();
        a.frame_count = 0;
    }
}

// A snow system's flake picture once no flake is loaded, and its mask plane
// while the system neither shows nor waits to fade.
void release_idle_snow(GraphicsState& g) {
    for (SnowSystem& sys : g.snow.systems) {
        if (!sys.flake_loaded && sys.flake.buffer.allocated()) {
            if (sys.flake.pixels == sys.flake.buffer.pixels()) sys.flake.pixels = nullptr;
            sys.flake.buffer.release();
        }
        LayerTransition& tr = sys.tr;
        if (!tr.mask_plane || sys.enabled || tr.pending || sys.fading_out || sys.pending_fade_out) continue;
        tr.mask_plane.reset();
        tr.mask_loaded = false;
    }
}

}  // namespace

void create_frame_buffers(GraphicsState& g) {
    g.frame.assign(size_t(kScreenPixels), 0u);
    g.snapshot.assign(size_t(kScreenPixels), 0u);
    g.coverage.assign(size_t(kScreenPixels), 0u);  // 3D placement: which pixels are drawn
    g.coverage_rows.assign(size_t(kScreenHeight), 0u);
}

void release_frame_buffers(GraphicsState& g) {
    release_vector(g.frame);
    release_vector(g.snapshot);
    release_vector(g.coverage);
}

void release_unshown_pictures(GraphicsState& g) {
    release_hidden_slots(g);
    release_system_mask(g);
    release_idle_animations(g);
    release_idle_snow(g);
}

}  // namespace q
