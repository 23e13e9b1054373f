// Composition of the frame buffer: the scene, overlay and system passes, the
// liveness of layers and the still-scene snapshot. The game thread's tick calls
// these in the order of its drawing steps:
//   compose_scene_layers      clear the frame buffer, draw layers 0-127 and snow
//   settle_scene              after it: keep recomposing while the scene is live,
//                             take the snapshot on the second still pass
//   (message window)
//   overlay_pass_due / compose_overlay_layers   layers 128-255
//   compose_system_layer      layer 256 while it is active
#pragma once
#include <cstdint>

namespace q {

struct GraphicsState;

// Draws the two slots of one layer (2L, then 2L + 1) with the level of its active
// mode computed before the first of them, then clears its recompose flag.
void draw_layer(GraphicsState& g, int layer, uint32_t now);

// Steps the layer's running motions and frame animation (before its slots are drawn).
void step_layer_effects(GraphicsState& g, int layer, uint32_t now);

// Clears the frame buffer, invalidates the snapshot and composes layers 0-127 at
// tick time `now`; the snow moves when `snow_animated` (the user's setting).
void compose_scene_layers(GraphicsState& g, uint32_t now, bool snow_animated);

// Layers first..last are live: a slot in transition, a recompose flag, a running
// motion or frame animation.
bool layers_live(const GraphicsState& g, int first, int last);

// The scene is live: layers 0-127 or an animating snow system.
bool scene_live(const GraphicsState& g, bool snow_animated);

// The part of a busy test that belongs to the layers: a running transition,
// motion or frame animation on layers first..last.
bool layers_busy(const GraphicsState& g, int first, int last);

// Any layer effect runs on layers 0-256 (the present decision's visible work).
bool layer_effects_running(const GraphicsState& g);

// Still-scene bookkeeping after a scene pass: while the scene is live a full
// redraw stays due; once it is still, the first pass arms the snapshot (and
// composes once more), the second copies the frame into the snapshot and lets
// recomposition stop. The snapshot is only taken right after a scene pass.
// Returns true when the snapshot was taken.
bool settle_scene(GraphicsState& g, bool snow_animated);

// The overlay pass runs with every scene pass, and on its own while an overlay
// layer is live and for two still passes after. Counts the still passes.
bool overlay_pass_due(GraphicsState& g, bool scene_ran);

// Draws layers 128-255 over what the frame buffer holds.
void compose_overlay_layers(GraphicsState& g, uint32_t now);

// Draws layer 256 while the system layer is active.
void compose_system_layer(GraphicsState& g, uint32_t now);

// One whole composition as the graphics subsystem sees it, without the message
// window: scene pass, still bookkeeping, overlay pass, system layer.
void compose_frame(GraphicsState& g, uint32_t now, bool snow_animated);

// The next present composes the whole frame again (the scene changed under the
// message window, a choice closed, presentation was switched on).
void request_full_redraw(GraphicsState& g);
// The whole frame was composed, or a snapshot of it was taken.
void full_redraw_done(GraphicsState& g);

// True once after the frame buffer was written beyond the message window's
// drawing (a scene, overlay or system pass, the layers cleared): the present
// that follows shows the whole frame, not just the window's parts.
bool take_frame_rewritten(GraphicsState& g);
// The next present shows the whole frame (something else covered the window).
void mark_frame_rewritten(GraphicsState& g);

}  // namespace q
