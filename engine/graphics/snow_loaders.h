// The snow loaders of the main thread: DISP_SnowMcgLoad reads the three flake
// pictures of a snow set, DISP_SnowMskLoad the mask of one snow system's fade.
// The snow commands post them; the idle pass serves them.
#pragma once

namespace q {

struct Engine;
struct GraphicsState;
struct TransitionRecord;

// 0x79: posts the load of snow set `set` for context `ctx`.
void post_snow_load(Engine& eng, int ctx, int set);

// A snow fade's mask: posts a load into system k's own plane when it holds
// another mask or none. True when a load was posted.
bool request_snow_mask(Engine& eng, int ctx, int k, const TransitionRecord& t);

// The idle pass's two snow requests.
void run_snow_pictures(Engine& eng);
void run_snow_mask(Engine& eng);

// A snow load posted by context `ctx` is not finished yet.
bool snow_loads_pending(const GraphicsState& g, int ctx);

}  // namespace q
