// Operations on layers that the graphics commands, the loaders and the save and
// load code share: canvases, preparing for a new picture, pending transitions,
// commits, clearing and the screen window.
#pragma once
#include <cstdint>

#include "engine/graphics/graphics_state.h"

namespace q {

struct TransitionRecord;

enum class TransitionShape : uint8_t {
    kReplace,       // the front fades out while the back comes in
    kFadeOutSwap,   // the front fades out and becomes the back slot, still loaded
    kFadeOutClear,  // the front fades out and is hidden
};

// Starts a canvas of w x h: the view shows its top-left corner.
void start_canvas(Layer& layer, uint32_t width, uint32_t height);

// Command 0x50's layer part: a new canvas, both slots hidden, effects stopped.
void declare_canvas(GraphicsState& g, int layer, uint32_t width, uint32_t height);

// Command 0x53: the layer returns to the free state.
void free_layer(GraphicsState& g, int layer);

// Commands 0x5A-0x5C: every layer of first..last is emptied; then the frame
// buffer is cleared and the snapshot marked invalid.
void clear_layers(GraphicsState& g, int first, int last);

// The system layer's slots hidden and its transition state cleared.
void clear_system_layer(GraphicsState& g);

// Brings the layer's running effects to their end states and makes its back slot
// the current slot (before a picture is loaded into it).
void prepare_layer(GraphicsState& g, int layer);

// Prepares the layer and places its back slot's picture at (x, y), canvas
// coordinates, for the picture about to be loaded into it.
void prepare_layer_at(GraphicsState& g, int layer, uint32_t x, uint32_t y);

// Steps 1-3 of preparing, for layers 0-255.
void complete_all_layers(GraphicsState& g);

// Stores transition record `t` as the layer's pending transition with a shape.
// A mode-4 record with softness 0 is taken as softness 1.
void set_pending_transition(GraphicsState& g, int layer, const TransitionRecord& t, TransitionShape shape);

// Commands 0x70-0x72 for one layer: starts the pending transition (and motions).
void commit_layer(GraphicsState& g, int layer, uint32_t now);

// Starts the layer's pending transition now (the transition part of a commit).
void start_pending_transition(GraphicsState& g, int layer, uint32_t now);

// The immediate transition commands: the transition starts now.
void start_transition_now(GraphicsState& g, int layer, const TransitionRecord& t, TransitionShape shape,
                          uint32_t now);

// The commit request served for a picture that starts at once (0x62, 0x63).
// `first_context` also lets the frame animation's slot take part.
void commit_loaded_layer(GraphicsState& g, int layer, uint32_t now, bool first_context);

// Command 0x54: the view moves to (x, y), top-down.
void move_view(GraphicsState& g, int layer, uint32_t x, uint32_t y);

// Commands 0xA0 and 0xA1.
void set_screen_window(GraphicsState& g, int layer, int32_t x, int32_t y, int32_t width, int32_t height);
void remove_screen_window(GraphicsState& g, int layer);

// The layer the last layer operand named; commands without one act on it.
void set_current_layer(GraphicsState& g, int layer);
// The layer's transition waits for its mask to load before it starts.
void start_after_mask(GraphicsState& g, int layer);
// The layer's picture is composed again before its next draw.
void request_recompose(GraphicsState& g, int layer);
// The snapshot no longer holds the frame.
void drop_snapshot(GraphicsState& g);
// Copies the frame into the snapshot, which then holds it.
void take_snapshot(GraphicsState& g);

}  // namespace q
