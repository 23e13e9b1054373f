/*
 * Carries pictures and masks from files into layers, either at once on the game thread or through
 * posted requests that the idle pass latches, reads and finishes. Both routes meet in
 * install_picture and settle_picture, which fill the slot, place it on the canvas and leave a
 * transition pending. A request passes through three flags in LoadRequest: posted by a command,
 * active once latched, and busy from the post until it has finished successfully. Commit requests
 * come last, because they wait for the picture and mask of their context.
 */
#include "engine/graphics/picture_loaders.h"
#include "engine/graphics/graphics_state.h"

#include <algorithm>
#include <cstring>

#include "common/game_path.h"
#include "engine/graphics/layer_ops.h"
#include "engine/graphics/mask_loader.h"
#include "engine/graphics/mcg_slot.h"
#include "engine/graphics/snow_loaders.h"
#include "engine/graphics/transition_end.h"
#include "engine/resources/resource_state.h"
#include "platform/clock.h"

namespace q {
namespace {

// Where a picture load sends the mask its transition needs.
enum class MaskRoute : uint8_t { kLoadNow, kPostForFirst, kPostForSecond };

// Indexed by request number, so the order of the names must match the request index constants.
const char* const kRequestLoader[kLoadRequestCount] = {
    "DISP_McgLoad", "DISP_MskLoad", "DISP_McgLoad2nd", "DISP_MskLoad2nd",
    "DISP_SnowMcgLoad", "DISP_SnowMskLoad", "commit", "commit",
};

// Steps 4-7 of a picture load, after the picture is in its slot: the canvas of a
// new layer, the slot's place on it and the pending transition.
LoaderFailure settle_picture(GraphicsState& g, const ResourceState& res, int layer, int slot, int transition,
                             MaskRoute route) {
    Layer& L = g.layers[size_t(layer)];
    ImageSlot& s = g.slots[size_t(slot)];
    // Must run before the canvas row is computed, which reads canvas_height. A layer already in
    // use keeps its canvas.
    if (!L.in_use) start_canvas(L, s.frame_width, s.frame_height);
    s.canvas_x = int32_t(s.base_x + s.offset_x);
    // base_y counts down from the canvas top while canvas rows count up from the bottom. With a
    // canvas and a frame 480 high, base_y 100 and offset_y 20, the row is 480 - 100 - 480 + 20 =
    // -80, so the picture starts 80 rows below the canvas.
    s.canvas_row = int32_t(L.canvas_height - s.base_y - s.frame_height + s.offset_y);
    L.tr.outgoing_only = L.tr.swap_at_end = false;

    const TransitionRecord& t = transition_record(res.config, transition);
    // A mode above 4 has no drawing rule and becomes 0, the plain cut.
    L.tr.pending_mode = t.mode <= 4 ? t.mode : 0;
    L.tr.pending_duration = t.duration;
    LoaderFailure failure;
    if (L.tr.pending_mode == 4) {
        if (route == MaskRoute::kLoadNow) {
            L.tr.pending_softness = std::max<uint8_t>(t.softness, 1);
            bool same = std::strncmp(L.tr.mask_name.data(), t.mask.data(), kMaskNameSize) == 0;
            // The file is read again only when the layer names another mask or its plane holds
            // none yet.
            if (!same || !L.tr.mask_loaded) {
                std::memcpy(L.tr.mask_name.data(), t.mask.data(), kMaskNameSize);
                // The fixed-size copy may bring no terminator, so the last byte is forced to 0.
                L.tr.mask_name[kMaskNameSize - 1] = 0;
                failure = disp_load_msk(g, res.paths, layer);
            }
        } else {
            // Only posts the load, so this route returns no failure; a mask that cannot be read is
            // reported later by finish_mask_request.
            request_mask(g, res.paths, route == MaskRoute::kPostForFirst ? 0 : 1, layer, t);
        }
    }
    L.tr.pending = true;
    return failure;
}

// Steps 2-3: the slot leaves any transition and takes the decoded picture.
Status install_picture(GraphicsState& g, int slot, LoaderContext& ctx) {
    ImageSlot& s = g.slots[size_t(slot)];
    // The old transition state is cleared before decoding, so it is gone even when the load fails.
    s.outgoing = s.swap_at_end = s.in_transition = s.draw_enable = false;
    s.pivot_set = false;
    // Undoes what set_pivot stored for the earlier picture: a pivot has to be set again after each
    // load into the slot.
    s.centre_k = 319;
    return load_mcg_into_slot(ctx.file.data(), ctx.file.size(), s, SlotLoad::kPicture, &ctx.planes);
}

void finish_request(LoadRequest& r) { r.active = r.busy = false; }

bool in_layers(int layer) { return layer >= 0 && layer < kLayerCount; }

// Without a main clock the caller's tick time stands in.
uint32_t main_time(Clock* main_clock, uint32_t tick_time) { return main_clock ? main_clock->now_ms() : tick_time; }

}  // namespace

std::string picture_path(const Paths& paths, std::string_view name) {
    return join_game_path(paths.mcg, std::string(name) + ".mcg");
}

std::string mask_path(const Paths& paths, std::string_view name) {
    return join_game_path(paths.msk, std::string(name) + ".msk");
}

const TransitionRecord& transition_record(const GameConfig& config, int number) {
    // Static, so the reference handed out for a bad number stays valid.
    static const TransitionRecord kCut{};
    if (number < 0 || number >= kTransitionRecords) return kCut;
    return config.transitions[size_t(number)];
}

LoaderFailure disp_load_mcg(GraphicsState& g, const ResourceState& res, const std::string& path, int transition,
                            uint32_t x, uint32_t y) {
    int layer = g.current_layer;
    // A layer number out of range makes the command do nothing; it is not reported as a failure.
    if (!in_layers(layer)) return {};
    prepare_layer(g, layer);
    // Read after prepare_layer has run; keep this order, since the base position and the picture
    // must go to the slot it leaves current.
    int slot = g.current_slot;
    g.slots[size_t(slot)].base_x = x;
    g.slots[size_t(slot)].base_y = y;
    LoaderContext& context = g.loaders[0];
    if (Status read = read_game_file(path, context.file); !read)
        return {"DISP_LoadMcg", path, problem_without_place(read.error(), path)};
    if (Status installed = install_picture(g, slot, context); !installed)
        return {"DISP_LoadMcg", path, installed.message()};
    return settle_picture(g, res, layer, slot, transition, MaskRoute::kLoadNow);
}

void post_picture_load(GraphicsState& g, int ctx, int layer, int slot, const std::string& path, int transition,
                       bool start_at_once) {
    LoadRequest& r = g.requests[size_t(ctx == 0 ? kRequestPicture1 : kRequestPicture2)];
    r.path = path;
    r.layer = layer;
    r.slot = slot;
    r.transition = transition;
    r.start_at_once = start_at_once;
    // busy is raised here and not at the latch, so loads_pending already answers true between the
    // command and the next idle pass.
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

bool latch_load_requests(GraphicsState& g) {
    bool any = false;
    for (LoadRequest& r : g.requests) {
        // A request still active stays so. All requests are latched in one pass, so a picture and
        // the commit posted with it become active together and the commit sees that it must wait.
        if (!r.active) r.active = r.posted;
        any = any || r.posted;
        r.posted = false;
    }
    return any;
}

bool load_request_active(const GraphicsState& g, int index) { return g.requests[size_t(index)].active != 0; }

LoadRequestCopy copy_load_request(const GraphicsState& g, int index) {
    // Returned by value, so the path can be used for reading the file after the lock is released.
    const LoadRequest& r = g.requests[size_t(index)];
    return {r.path, r.layer, r.slot, r.transition};
}

Status read_into_loader(GraphicsState& g, int loader, const std::string& path) {
    return read_game_file(path, g.loaders[size_t(loader)].file);
}

LoaderFailure finish_picture_request(GraphicsState& g, const ResourceState& res, int index, int ctx,
                                     const LoadRequestCopy& q, const Status& read) {
    // Loader 0 belongs to disp_load_mcg; contexts 0 and 1 use loaders 1 and 2, the same buffers
    // read_into_loader filled.
    LoaderContext& context = g.loaders[size_t(1 + ctx)];
    Status installed = problem_without_place(read, q.path);
    // Layer n owns slots 2n and 2n + 1, so slot 7 is accepted for layer 3 and refused for layer 2.
    // A refused request installs nothing.
    if (read && in_layers(q.layer) && q.slot / 2 == q.layer) {
        installed = install_picture(g, q.slot, context);
        if (installed)
            settle_picture(g, res, q.layer, q.slot, q.transition,
                           ctx == 0 ? MaskRoute::kPostForFirst : MaskRoute::kPostForSecond);
    }
    LoadRequest& r = g.requests[size_t(index)];
    if (read && installed) {
        finish_request(r);
        return {};
    }
    r.active = false;  // the busy flag stays: the context waits for the close
    return {kRequestLoader[index], q.path, installed.message()};
}

LoaderFailure finish_mask_request(GraphicsState& g, int index, int ctx, const LoadRequestCopy& q, const Status& read,
                                  Clock* main_clock, uint32_t tick_time) {
    const std::vector<uint8_t>& file = g.loaders[size_t(1 + ctx)].file;
    Status installed = problem_without_place(read, q.path);
    // The mask has to be in the plane before the waiting transition is started below, since its
    // first frame may read it.
    if (read && in_layers(q.layer)) installed = install_mask(g, q.layer, file);
    LoadRequest& r = g.requests[size_t(index)];
    if (read && installed) {
        // An immediate transition command waited for this mask.
        if (in_layers(q.layer) && g.layers[size_t(q.layer)].tr.start_after_mask)
            start_pending_transition(g, q.layer, main_time(main_clock, tick_time));
        finish_request(r);
        return {};
    }
    // As with pictures, busy stays set, so loads_pending keeps the context waiting.
    r.active = false;
    return {kRequestLoader[index], q.path, installed.message()};
}

void run_commit_request(GraphicsState& g, int index, int picture, int mask, bool first_context, Clock* main_clock,
                        uint32_t tick_time) {
    LoadRequest& r = g.requests[size_t(index)];
    // Returns with the commit's flags untouched, so a later idle pass tries again once both loads
    // are inactive.
    if (!r.active || g.requests[size_t(picture)].active || g.requests[size_t(mask)].active) return;
    if (in_layers(r.layer)) commit_loaded_layer(g, r.layer, main_time(main_clock, tick_time), first_context);
    finish_request(r);
}

const char* request_loader_name(int index) { return kRequestLoader[index]; }

}  // namespace q
