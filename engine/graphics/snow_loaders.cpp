/*
 * Handles the load requests for a snow set's flake pictures and for the mask of a snow fade.
 * Posting fills a request and marks it busy; later steps decode what was read into loader 3 and
 * close the request. Success clears both active and busy, while a failure clears active alone, so
 * snow_loads_pending keeps the posting context waiting. For pictures the order is
 * start_snow_system and finish_snow_flake for the systems, then finish_snow_pictures once.
 */
#include "engine/graphics/snow_loaders.h"
#include "engine/graphics/graphics_state.h"

#include <cstring>

#include "engine/graphics/mcg_slot.h"
#include "engine/graphics/picture_loaders.h"
#include "engine/graphics/snow.h"
#include "engine/resources/mcg.h"
#include "engine/resources/resource_state.h"

namespace q {
namespace {

// For the snow requests the request's `slot` field holds the posting context
// and `layer` the snow system (mask) or `transition` the set (pictures).
LoadRequest& request(GraphicsState& g, int index) { return g.requests[size_t(index)]; }

// The length is bounded by the field, so a name that fills it without a terminator is still read
// correctly.
std::string_view name_of(const char* n, size_t size) { return std::string_view(n, strnlen(n, size)); }

void finish(LoadRequest& r) { r.active = r.busy = false; }

}  // namespace

// A set outside the table is ignored and leaves the request as it was.
void post_snow_load(GraphicsState& g, int ctx, int set) {
    if (set < 0 || set >= kSnowRecords) return;
    LoadRequest& r = request(g, kRequestSnowPictures);
    r.transition = set;
    r.slot = ctx;
    r.posted = r.busy = true;
}

bool request_snow_mask(GraphicsState& g, const Paths& paths, int ctx, int k, const TransitionRecord& t) {
    if (t.mode != 4 || k < 0 || k >= kSnowSystems) return false;
    LayerTransition& tr = g.snow.systems[size_t(k)].tr;
    // The same name is reloaded if its last load failed, because mask_loaded is then false.
    if (std::strncmp(tr.mask_name.data(), t.mask.data(), kMaskNameSize) == 0 && tr.mask_loaded) return false;
    std::memcpy(tr.mask_name.data(), t.mask.data(), kMaskNameSize);
    // The copy may have no terminator, so the last byte is forced to 0.
    tr.mask_name[kMaskNameSize - 1] = 0;
    LoadRequest& r = request(g, kRequestSnowMask);
    r.path = mask_path(paths, name_of(tr.mask_name.data(), kMaskNameSize));
    r.layer = k;
    r.slot = ctx;
    // Busy is set on posting, so a context asking right away already sees the load as pending.
    r.posted = r.busy = true;
    return true;
}

int snow_request_set(const GraphicsState& g) { return g.requests[size_t(kRequestSnowPictures)].transition; }

std::string start_snow_system(GraphicsState& g, const GameConfig& config, const Paths& paths, int set, int k) {
    SnowSystem& sys = g.snow.systems[size_t(k)];
    const SnowRecord& rec = config.snow[size_t(set)];
    // The parameters are taken even when the density is 0, so an unused system doesn't keep those
    // of the previous set. The set number indexes the table directly and must be in range.
    take_snow_parameters(sys, rec, k);
    if (sys.density == 0) return {};  // the set does not use this system
    return picture_path(paths, name_of(rec.flake[size_t(k)].data(), rec.flake[size_t(k)].size()));
}

LoaderFailure finish_snow_flake(GraphicsState& g, int k, const std::string& path, const Status& read) {
    LoaderContext& context = g.loaders[3];
    SnowSystem& sys = g.snow.systems[size_t(k)];
    Status loaded = problem_without_place(read, path);
    // Decoding runs only after a good read; otherwise loaded keeps the read problem for the
    // message.
    if (read)
        loaded = load_mcg_into_slot(context.file.data(), context.file.size(), sys.flake, SlotLoad::kPicture,
                                    &context.planes);
    if (read && loaded) {
        sys.flake_loaded = true;
        return {};
    }
    sys.flake_loaded = false;
    request(g, kRequestSnowPictures).active = false;  // the busy flag stays: the context waits for the close
    return {"DISP_SnowMcgLoad", path, loaded.message()};
}

void finish_snow_pictures(GraphicsState& g, int set) {
    // The geometry depends on the flakes' frame sizes, so this waits until the pictures are
    // installed.
    finish_snow_load(g);
    g.snow.loaded_set = set;
    finish(request(g, kRequestSnowPictures));
}

LoaderFailure finish_snow_mask(GraphicsState& g, const LoadRequestCopy& q, const Status& read) {
    const std::vector<uint8_t>& file = g.loaders[3].file;
    const int k = q.layer;
    Status loaded = problem_without_place(read, q.path);
    if (read && k >= 0 && k < kSnowSystems) {
        LayerTransition& tr = g.snow.systems[size_t(k)].tr;
        // The plane is allocated on first use, zeroed, and reused by later masks. Running out of
        // memory becomes an ordinary load failure.
        if (!tr.mask_plane) tr.mask_plane.reset(new (std::nothrow) uint8_t[kPlaneBytes]());
        loaded = tr.mask_plane ? load_mask_plane(file.data(), file.size(), tr.mask_plane.get())
                               : Status(Error{"there is not enough memory for the mask"});
        // A failed decode clears the flag, since the plane may no longer hold the mask named
        // before.
        tr.mask_loaded = loaded.ok();
    }
    if (read && loaded) {
        finish(request(g, kRequestSnowMask));
        return {};
    }
    request(g, kRequestSnowMask).active = false;
    return {"DISP_SnowMskLoad", q.path, loaded.message()};
}

// The slot field holds the context that posted the request, so loads of other contexts don't
// count.
bool snow_loads_pending(const GraphicsState& g, int ctx) {
    for (int index : {int(kRequestSnowPictures), int(kRequestSnowMask)}) {
        const LoadRequest& r = g.requests[size_t(index)];
        if (r.busy && r.slot == ctx) return true;
    }
    return false;
}

}  // namespace q
