// The covering picture of a load and of the return to the title on the system
// layer's second slot, and the transitions that bring it in and take it away.
#pragma once
#include <cstdint>

namespace q {

struct Engine;
struct GraphicsState;
struct TransitionRecord;

constexpr int kCoverSlot = 513;

// Shows the covering picture named `name` with transition `transition`:
// "WHITE" or "BLACK" (in any case) fill the covering slot, any other name is a
// picture loaded into the current layer with DISP_LoadMcg (the covering slot
// stays empty). Then the cover comes in. `name` is Shift-JIS.
void show_cover(Engine& eng, const char* name, int transition);

// The covering slot gives way: it becomes outgoing with record `t`.
void cover_gives_way(Engine& eng, const TransitionRecord& t);

// The cover has gone: the system layer is emptied and no longer drawn.
void remove_cover(GraphicsState& g);

// The slot the cover's commit made the front one keeps its picture when the
// transition ends (the title's reveal keeps the title's first picture).
void keep_front_after_cover(GraphicsState& g);

// Loads record `t`'s mask into the system layer when its mode is the masked
// mode and the layer holds another mask (or none).
void system_layer_mask(Engine& eng, const TransitionRecord& t);

}  // namespace q
