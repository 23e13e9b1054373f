#include "engine/graphics/snow_loaders.h"

#include <cstring>
#include <mutex>

#include "common/game_path.h"
#include "engine/graphics/snow.h"
#include "engine/resources/mcg.h"
#include "engine/graphics/mcg_slot.h"
#include "engine/graphics/picture_loaders.h"
#include "engine/engine.h"

namespace q {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// For the snow requests the request's `slot` field holds the posting context
// and `layer` the snow system (mask) or `transition` the set (pictures).
LoadRequest& request(Engine& eng, int index) { return eng.gfx.requests[size_t(index)]; }

std::string_view name_of(const char* n, size_t size) { return std::string_view(n, strnlen(n, size)); }

void finish(LoadRequest& r) { r.active = r.busy = false; }

}  // namespace

void post_snow_load(Engine& eng, int ctx, int set) {
    if (set < 0 || set >= kSnowRecords) return;
    LoadRequest& r = request(eng, kRequestSnowPictures);
    r.transition = set;
    r.slot = ctx;
    r.posted = r.busy = true;
}

bool request_snow_mask(Engine& eng, int ctx, int k, const TransitionRecord& t) {
    if (t.mode != 4 || k < 0 || k >= kSnowSystems) return false;
    LayerTransition& tr = eng.gfx.snow.systems[size_t(k)].tr;
    if (std::strncmp(tr.mask_name.data(), t.mask.data(), kMaskNameSize) == 0 && tr.mask_loaded) return false;
    std::memcpy(tr.mask_name.data(), t.mask.data(), kMaskNameSize);
    tr.mask_name[kMaskNameSize - 1] = 0;
    LoadRequest& r = request(eng, kRequestSnowMask);
    r.path = mask_path(eng, name_of(tr.mask_name.data(), kMaskNameSize));
    r.layer = k;
    r.slot = ctx;
    r.posted = r.busy = true;
    return true;
}

void run_snow_pictures(Engine& eng) {
    int set;
    {
        Lock lock(eng.engine_lock);
        set = request(eng, kRequestSnowPictures).transition;
    }
    LoaderContext& context = eng.gfx.loaders[3];
    for (int k = 0; k < kSnowSystems; ++k) {
        std::string path;
        {
            Lock lock(eng.engine_lock);
            SnowSystem& sys = eng.gfx.snow.systems[size_t(k)];
            const SnowRecord& rec = eng.res.config.snow[size_t(set)];
            take_snow_parameters(sys, rec, k);
            if (sys.density == 0) continue;  // the set does not use this system
            path = picture_path(eng, name_of(rec.flake[size_t(k)].data(), rec.flake[size_t(k)].size()));
        }
        Status loaded;
        bool read = read_game_file(path, context.file);
        {
            Lock lock(eng.engine_lock);
            SnowSystem& sys = eng.gfx.snow.systems[size_t(k)];
            if (read) loaded = load_mcg_into_slot(context.file.data(), context.file.size(), sys.flake, SlotLoad::kPicture,
                                                  &context.planes);
            if (read && loaded) {
                sys.flake_loaded = true;
                continue;
            }
            sys.flake_loaded = false;
            request(eng, kRequestSnowPictures).active = false;  // the busy flag stays: the context waits for the close
        }
        loader_failed(eng, "DISP_SnowMcgLoad", path, loaded.message());
        return;
    }
    Lock lock(eng.engine_lock);
    finish_snow_load(eng.gfx);
    eng.gfx.snow.loaded_set = set;
    finish(request(eng, kRequestSnowPictures));
}

void run_snow_mask(Engine& eng) {
    std::string path;
    int k;
    {
        Lock lock(eng.engine_lock);
        path = request(eng, kRequestSnowMask).path;
        k = request(eng, kRequestSnowMask).layer;
    }
    std::vector<uint8_t>& file = eng.gfx.loaders[3].file;
    Status loaded;
    bool read = read_game_file(path, file);
    {
        Lock lock(eng.engine_lock);
        if (read && k >= 0 && k < kSnowSystems) {
            LayerTransition& tr = eng.gfx.snow.systems[size_t(k)].tr;
            if (!tr.mask_plane) tr.mask_plane.reset(new (std::nothrow) uint8_t[kPlaneBytes]());
            loaded = tr.mask_plane ? load_mask_plane(file.data(), file.size(), tr.mask_plane.get())
                                   : Status(Error{"there is not enough memory for the mask"});
            tr.mask_loaded = loaded.ok();
        }
        if (read && loaded) {
            finish(request(eng, kRequestSnowMask));
            return;
        }
        request(eng, kRequestSnowMask).active = false;
    }
    loader_failed(eng, "DISP_SnowMskLoad", path, loaded.message());
}

bool snow_loads_pending(const GraphicsState& g, int ctx) {
    for (int index : {int(kRequestSnowPictures), int(kRequestSnowMask)}) {
        const LoadRequest& r = g.requests[size_t(index)];
        if (r.busy && r.slot == ctx) return true;
    }
    return false;
}

}  // namespace q
