#include "engine/graphics/picture_loaders.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "common/game_path.h"
#include "common/log.h"
#include "common/sjis.h"
#include "engine/graphics/layer_ops.h"
#include "engine/graphics/transition_end.h"
#include "engine/graphics/mask_loader.h"
#include "engine/graphics/mcg_slot.h"
#include "engine/graphics/snow_loaders.h"
#include "engine/session/close_request.h"
#include "engine/engine.h"

namespace q {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Where a picture load sends the mask its transition needs.
enum class MaskRoute : uint8_t { kLoadNow, kPostForFirst, kPostForSecond };

const char* const kRequestLoader[kLoadRequestCount] = {
    "DISP_McgLoad", "DISP_MskLoad", "DISP_McgLoad2nd", "DISP_MskLoad2nd",
    "DISP_SnowMcgLoad", "DISP_SnowMskLoad", "commit", "commit",
};

// Steps 4-7 of a picture load, after the picture is in its slot: the canvas of a
// new layer, the slot's place on it and the pending transition.
bool settle_picture(Engine& eng, int layer, int slot, int transition, MaskRoute route) {
    GraphicsState& g = eng.gfx;
    Layer& L = g.layers[size_t(layer)];
    ImageSlot& s = g.slots[size_t(slot)];
    if (!L.in_use) start_canvas(L, s.frame_width, s.frame_height);
    s.canvas_x = int32_t(s.base_x + s.offset_x);
    s.canvas_row = int32_t(L.canvas_height - s.base_y - s.frame_height + s.offset_y);
    L.tr.outgoing_only = L.tr.swap_at_end = false;

    const TransitionRecord& t = transition_record(eng, transition);
    L.tr.pending_mode = t.mode <= 4 ? t.mode : 0;
    L.tr.pending_duration = t.duration;
    bool ok = true;
    if (L.tr.pending_mode == 4) {
        if (route == MaskRoute::kLoadNow) {
            L.tr.pending_softness = std::max<uint8_t>(t.softness, 1);
            bool same = std::strncmp(L.tr.mask_name.data(), t.mask.data(), kMaskNameSize) == 0;
            if (!same || !L.tr.mask_loaded) {
                std::memcpy(L.tr.mask_name.data(), t.mask.data(), kMaskNameSize);
                L.tr.mask_name[kMaskNameSize - 1] = 0;
                ok = disp_load_msk(eng, layer);
            }
        } else {
            request_mask(eng, route == MaskRoute::kPostForFirst ? 0 : 1, layer, t);
        }
    }
    L.tr.pending = true;
    return ok;
}

// Steps 2-3: the slot leaves any transition and takes the decoded picture.
Status install_picture(GraphicsState& g, int slot, LoaderContext& ctx) {
    ImageSlot& s = g.slots[size_t(slot)];
    s.outgoing = s.swap_at_end = s.in_transition = s.draw_enable = false;
    s.pivot_set = false;
    s.centre_k = 319;
    return load_mcg_into_slot(ctx.file.data(), ctx.file.size(), s, SlotLoad::kPicture, &ctx.planes);
}

void finish_request(LoadRequest& r) { r.active = r.busy = false; }

struct RequestCopy {
    std::string path;
    int layer = 0, slot = 0, transition = 0;
};

RequestCopy copy_request(Engine& eng, int index) {
    Lock lock(eng.engine_lock);
    const LoadRequest& r = eng.gfx.requests[size_t(index)];
    return {r.path, r.layer, r.slot, r.transition};
}

bool in_layers(int layer) { return layer >= 0 && layer < kLayerCount; }

// A main-thread picture load: the file is read outside the lock, decoded and
// placed under it.
void run_picture_request(Engine& eng, int index, int ctx) {
    RequestCopy q = copy_request(eng, index);
    LoaderContext& context = eng.gfx.loaders[size_t(1 + ctx)];
    Status installed;
    bool read = read_game_file(q.path, context.file);
    {
        Lock lock(eng.engine_lock);
        if (read && in_layers(q.layer) && q.slot / 2 == q.layer) {
            installed = install_picture(eng.gfx, q.slot, context);
            if (installed)
                settle_picture(eng, q.layer, q.slot, q.transition,
                               ctx == 0 ? MaskRoute::kPostForFirst : MaskRoute::kPostForSecond);
        }
        LoadRequest& r = eng.gfx.requests[size_t(index)];
        if (read && installed) {
            finish_request(r);
            return;
        }
        r.active = false;  // the busy flag stays: the context waits for the close
    }
    loader_failed(eng, kRequestLoader[index], q.path, installed.message());
}

void run_mask_request(Engine& eng, int index, int ctx) {
    RequestCopy q = copy_request(eng, index);
    std::vector<uint8_t>& file = eng.gfx.loaders[size_t(1 + ctx)].file;
    Status installed;
    bool read = read_game_file(q.path, file);
    {
        Lock lock(eng.engine_lock);
        if (read && in_layers(q.layer)) installed = install_mask(eng, q.layer, file);
        LoadRequest& r = eng.gfx.requests[size_t(index)];
        if (read && installed) {
            // An immediate transition command waited for this mask.
            if (in_layers(q.layer) && eng.gfx.layers[size_t(q.layer)].tr.start_after_mask)
                start_pending_transition(eng.gfx, q.layer,
                                         eng.plat.main_clock ? eng.plat.main_clock->now_ms() : eng.game.tick_time);
            finish_request(r);
            return;
        }
        r.active = false;
    }
    loader_failed(eng, kRequestLoader[index], q.path, installed.message());
}

// A commit waits while its context's picture or mask load is active.
void run_commit_request(Engine& eng, int index, int picture, int mask, bool first_context) {
    Lock lock(eng.engine_lock);
    GraphicsState& g = eng.gfx;
    LoadRequest& r = g.requests[size_t(index)];
    if (!r.active || g.requests[size_t(picture)].active || g.requests[size_t(mask)].active) return;
    if (in_layers(r.layer)) {
        uint32_t now = eng.plat.main_clock ? eng.plat.main_clock->now_ms() : eng.game.tick_time;
        commit_loaded_layer(g, r.layer, now, first_context);
    }
    finish_request(r);
}

}  // namespace

void loader_failed(Engine& eng, const char* loader, const std::string& path, std::string_view problem) {
    log_text(std::string(loader) + ": " + path + ": " +
             std::string(problem.empty() ? std::string_view("cannot be opened or read") : problem));
    std::string text = std::string("ERROR : ") + loader + " : " + path + "を読み込めません｡";
    show_box(eng, cp932_to_utf8(eng.res.config.window_title.data()), text, BoxButtons::Ok);
    Lock lock(eng.engine_lock);
    halt_and_close(eng.session, CloseKind::Fatal);
}

std::string picture_path(const Engine& eng, std::string_view name) {
    return join_game_path(eng.res.paths.mcg, std::string(name) + ".mcg");
}

std::string mask_path(const Engine& eng, std::string_view name) {
    return join_game_path(eng.res.paths.msk, std::string(name) + ".msk");
}

const TransitionRecord& transition_record(const Engine& eng, int number) {
    static const TransitionRecord kCut{};
    if (number < 0 || number >= kTransitionRecords) return kCut;
    return eng.res.config.transitions[size_t(number)];
}

bool disp_load_mcg(Engine& eng, const std::string& path, int transition, uint32_t x, uint32_t y) {
    Lock lock(eng.engine_lock);
    GraphicsState& g = eng.gfx;
    int layer = g.current_layer;
    if (!in_layers(layer)) return false;
    prepare_layer(g, layer);
    int slot = g.current_slot;
    g.slots[size_t(slot)].base_x = x;
    g.slots[size_t(slot)].base_y = y;
    LoaderContext& context = g.loaders[0];
    if (!read_game_file(path, context.file)) {
        loader_failed(eng, "DISP_LoadMcg", path);
        return false;
    }
    if (Status installed = install_picture(g, slot, context); !installed) {
        loader_failed(eng, "DISP_LoadMcg", path, installed.message());
        return false;
    }
    return settle_picture(eng, layer, slot, transition, MaskRoute::kLoadNow);
}

void post_picture_load(Engine& eng, int ctx, int layer, int slot, const std::string& path, int transition,
                       bool start_at_once) {
    GraphicsState& g = eng.gfx;
    LoadRequest& r = g.requests[size_t(ctx == 0 ? kRequestPicture1 : kRequestPicture2)];
    r.path = path;
    r.layer = layer;
    r.slot = slot;
    r.transition = transition;
    r.start_at_once = start_at_once;
    r.posted = r.busy = true;
    if (!start_at_once) return;
    LoadRequest& c = g.requests[size_t(ctx == 0 ? kRequestCommit1 : kRequestCommit2)];
    c.layer = layer;
    c.posted = c.busy = true;
}

bool loads_pending(const GraphicsState& g, int ctx) {
    const int first = ctx == 0 ? kRequestPicture1 : kRequestPicture2;
    const int mask = ctx == 0 ? kRequestMask1 : kRequestMask2;
    const int commit = ctx == 0 ? kRequestCommit1 : kRequestCommit2;
    return g.requests[size_t(first)].busy || g.requests[size_t(mask)].busy || g.requests[size_t(commit)].busy ||
           snow_loads_pending(g, ctx);
}

bool latch_load_requests(Engine& eng) {
    bool any = false;
    for (LoadRequest& r : eng.gfx.requests) {
        if (!r.active) r.active = r.posted;
        any = any || r.posted;
        r.posted = false;
    }
    return any;
}

void run_load_requests(Engine& eng) {
    auto active = [&](int index) {
        Lock lock(eng.engine_lock);
        return eng.gfx.requests[size_t(index)].active != 0;
    };
    run_commit_request(eng, kRequestCommit1, kRequestPicture1, kRequestMask1, true);
    if (active(kRequestMask1)) run_mask_request(eng, kRequestMask1, 0);
    if (active(kRequestPicture1)) run_picture_request(eng, kRequestPicture1, 0);
    run_commit_request(eng, kRequestCommit2, kRequestPicture2, kRequestMask2, false);
    if (active(kRequestMask2)) run_mask_request(eng, kRequestMask2, 1);
    if (active(kRequestPicture2)) run_picture_request(eng, kRequestPicture2, 1);
    if (active(kRequestSnowPictures)) run_snow_pictures(eng);
    if (active(kRequestSnowMask)) run_snow_mask(eng);
}

}  // namespace q
