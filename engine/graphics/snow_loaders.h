// The snow loaders of the main thread: DISP_SnowMcgLoad reads the three flake
// pictures of a snow set, DISP_SnowMskLoad the mask of one snow system's fade.
// The snow commands post them; the idle pass runs them step by step
// (engine/shell/picture_loads.h), taking the engine lock around the steps
// marked so.
#pragma once
#include <string>

#include "common/result.h"

namespace q {

struct GameConfig;
struct GraphicsState;
struct LoadRequestCopy;
struct LoaderFailure;
struct Paths;
struct TransitionRecord;

// 0x79: posts the load of snow set `set` for context `ctx`.
void post_snow_load(GraphicsState& g, int ctx, int set);

// A snow fade's mask: posts a load into system k's own plane when it holds
// another mask or none. True when a load was posted.
bool request_snow_mask(GraphicsState& g, const Paths& paths, int ctx, int k, const TransitionRecord& t);

// The snow pictures' request, step by step. Under the lock: the set asked for;
// then for each system k the set's parameters taken and the flake's path
// (empty when the set does not use the system).
int snow_request_set(const GraphicsState& g);
std::string start_snow_system(GraphicsState& g, const GameConfig& config, const Paths& paths, int set, int k);

// Under the lock, after the flake was read into loader 3 (`read`): the flake
// installed, or the failure (the request stays busy: the context waits for the
// close).
LoaderFailure finish_snow_flake(GraphicsState& g, int k, const std::string& path, const Status& read);

// Under the lock, after every flake: the set is the loaded one and the request
// is done.
void finish_snow_pictures(GraphicsState& g, int set);

// Under the lock, after the mask of the request was read into loader 3: the
// mask installed into its system's plane, or the failure.
LoaderFailure finish_snow_mask(GraphicsState& g, const LoadRequestCopy& q, const Status& read);

// A snow load posted by context `ctx` is not finished yet.
bool snow_loads_pending(const GraphicsState& g, int ctx);

}  // namespace q
