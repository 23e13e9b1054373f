// The covering picture of a load and of the return to the title on the system
// layer's second slot, and the transitions that bring it in and take it away.
#pragma once
#include <cstdint>

namespace q {

struct GraphicsState;
struct LoaderFailure;
struct Paths;
struct ResourceState;
struct TransitionRecord;

constexpr int kCoverSlot = 513;

// Shows the covering picture named `name` with transition `transition`, in two
// steps. First the picture: "WHITE" or "BLACK" (in any case) fill the covering
// slot, any other name is a picture loaded into the current layer with
// DISP_LoadMcg (the covering slot stays empty). `name` is Shift-JIS. Then the
// cover comes in at tick time `now`.
LoaderFailure load_cover(GraphicsState& g, const ResourceState& res, const char* name, int transition);
LoaderFailure bring_cover_in(GraphicsState& g, const ResourceState& res, int transition, uint32_t now);

// The covering slot gives way at tick time `now`: it becomes outgoing with
// record `t`.
LoaderFailure cover_gives_way(GraphicsState& g, const Paths& paths, const TransitionRecord& t, uint32_t now);

// The cover has gone: the system layer is emptied and no longer drawn.
void remove_cover(GraphicsState& g);

// The slot the cover's commit made the front one keeps its picture when the
// transition ends (the title's reveal keeps the title's first picture).
void keep_front_after_cover(GraphicsState& g);

// Loads record `t`'s mask into the system layer when its mode is the masked
// mode and the layer holds another mask (or none).
LoaderFailure system_layer_mask(GraphicsState& g, const Paths& paths, const TransitionRecord& t);

}  // namespace q
