// The picture and mask loaders: two that run on the game thread inside its tick
// (DISP_LoadMcg, DISP_LoadMsk) and the main thread's, served by the idle pass
// from the requests the graphics commands post (DISP_McgLoad, DISP_MskLoad and
// their second-context forms, and the two commit requests).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace q {

struct Engine;
struct GraphicsState;
struct TransitionRecord;

// "%s%s.mcg" in the MCG directory and "%s%s.msk" in the MSK directory, for a
// Shift-JIS name from a script or the game data.
std::string picture_path(const Engine& eng, std::string_view sjis_name);
std::string mask_path(const Engine& eng, std::string_view sjis_name);

// The transition-table record of a transition number; numbers beyond the table
// give a cut.
const TransitionRecord& transition_record(const Engine& eng, int number);

// DISP_LoadMcg: prepares the current layer, loads the picture into its back slot
// at base position (x, y) and makes record `transition` pending (loading its mask
// at once when it needs one). False after the failure message.
bool disp_load_mcg(Engine& eng, const std::string& path, int transition, uint32_t x = 0, uint32_t y = 0);

// DISP_LoadMsk: loads the mask named in layer L into its mask plane at once.
bool disp_load_msk(Engine& eng, int layer);

// The script's request of a mask (transition commands, and pictures whose
// record is a mask wipe): takes the record's softness as pending and posts a mask
// load for context `ctx` when the layer holds another mask or none yet. True
// when a load was posted.
bool request_mask(Engine& eng, int ctx, int layer, const TransitionRecord& t);

// Posts a picture load for context `ctx` into `slot` of `layer` (the base
// position is already in the slot); with `start_at_once` a commit request
// follows it (0x62, 0x63).
void post_picture_load(Engine& eng, int ctx, int layer, int slot, const std::string& path, int transition,
                       bool start_at_once);

// A picture, mask or commit requested by context `ctx` is not finished yet.
bool loads_pending(const GraphicsState& g, int ctx);

// What a loader does when its file cannot be used: shows "ERROR : <loader> :
// <path>を読み込めません｡" captioned with the window title, then halts the scripts and
// closes the main window without confirmation. The problem, when known, is also
// written to stderr.
void loader_failed(Engine& eng, const char* loader, const std::string& path, std::string_view problem = {});

// Idle pass, under the engine lock: every request that is not active takes the
// value of its posted flag, which is cleared. True when anything became active.
bool latch_load_requests(Engine& eng);

// Idle pass, outside the engine lock: runs the active requests in their order
// (commit 1, first-context mask, picture, commit 2, second-context mask,
// picture, snow pictures, snow mask). Takes the lock around what touches shared
// state; files are read outside it.
void run_load_requests(Engine& eng);

}  // namespace q
