// The picture and mask loaders: two that run on the game thread inside its tick
// (DISP_LoadMcg, DISP_LoadMsk) and the steps of the main thread's, which the
// idle pass runs (engine/shell/picture_loads.h) from the requests the graphics
// commands post (DISP_McgLoad, DISP_MskLoad and their second-context forms, and
// the two commit requests). None of them takes the engine lock: the game
// thread holds it for its tick, the idle pass around each step marked so.
#pragma once
#include <cstdint>
#include <string>

#include "common/result.h"
#include <string_view>

namespace q {

class Clock;
struct GameConfig;
struct GraphicsState;
struct Paths;
struct ResourceState;
struct TransitionRecord;

// A loader's failure: its name, the file and the problem (empty: the file
// cannot be opened or read). Nothing failed while `loader` is null. The
// engine's side shows it and closes the game (report_loader_failure).
struct LoaderFailure {
    const char* loader = nullptr;
    std::string path;
    std::string problem;
    bool failed() const { return loader != nullptr; }
};

// "%s%s.mcg" in the MCG directory and "%s%s.msk" in the MSK directory, for a
// Shift-JIS name from a script or the game data.
std::string picture_path(const Paths& paths, std::string_view sjis_name);
std::string mask_path(const Paths& paths, std::string_view sjis_name);

// The transition-table record of a transition number; numbers beyond the table
// give a cut.
const TransitionRecord& transition_record(const GameConfig& config, int number);

// DISP_LoadMcg: prepares the current layer, loads the picture into its back slot
// at base position (x, y) and makes record `transition` pending (loading its mask
// at once when it needs one).
LoaderFailure disp_load_mcg(GraphicsState& g, const ResourceState& res, const std::string& path, int transition,
                            uint32_t x = 0, uint32_t y = 0);

// DISP_LoadMsk: loads the mask named in layer L into its mask plane at once.
LoaderFailure disp_load_msk(GraphicsState& g, const Paths& paths, int layer);

// The script's request of a mask (transition commands, and pictures whose
// record is a mask wipe): takes the record's softness as pending and posts a mask
// load for context `ctx` when the layer holds another mask or none yet. True
// when a load was posted.
bool request_mask(GraphicsState& g, const Paths& paths, int ctx, int layer, const TransitionRecord& t);

// Posts a picture load for context `ctx` into `slot` of `layer` (the base
// position is already in the slot); with `start_at_once` a commit request
// follows it (0x62, 0x63).
void post_picture_load(GraphicsState& g, int ctx, int layer, int slot, const std::string& path, int transition,
                       bool start_at_once);

// A picture, mask or commit requested by context `ctx` is not finished yet.
bool loads_pending(const GraphicsState& g, int ctx);

// Idle pass, under the engine lock: every request that is not active takes the
// value of its posted flag, which is cleared. True when anything became active.
bool latch_load_requests(GraphicsState& g);

// The main thread's loads step by step. Under the lock: whether a request is
// active and what it asks for.
struct LoadRequestCopy {
    std::string path;
    int layer = 0, slot = 0, transition = 0;
};
bool load_request_active(const GraphicsState& g, int index);
LoadRequestCopy copy_load_request(const GraphicsState& g, int index);

// Outside the lock: the request's file into the buffer of loader `loader`
// (1, 2: the contexts' pictures and masks; 3: snow). Only the main thread
// touches those buffers.
Status read_into_loader(GraphicsState& g, int loader, const std::string& path);

// Under the lock, after the read: the picture or mask of request `index` (of
// context `ctx`) installed, or the failure (the request stays busy: its
// context waits for the close). A mask that an immediate transition command
// waited for starts that transition at the main clock's time (the tick time
// without one).
LoaderFailure finish_picture_request(GraphicsState& g, const ResourceState& res, int index, int ctx,
                                     const LoadRequestCopy& q, const Status& read);
LoaderFailure finish_mask_request(GraphicsState& g, int index, int ctx, const LoadRequestCopy& q, const Status& read,
                                  Clock* main_clock, uint32_t tick_time);

// Under the lock: a commit request, which waits while its context's picture or
// mask load is active.
void run_commit_request(GraphicsState& g, int index, int picture, int mask, bool first_context, Clock* main_clock,
                        uint32_t tick_time);

// The loader name of each request, for its failure.
const char* request_loader_name(int index);

}  // namespace q
