#include "engine/graphics/graphics_reset.h"

#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "engine/graphics/graphics_state.h"

namespace q {
namespace {

// `member` becomes what it is in a fresh record, owning nothing it owned before:
// a copy of the fresh record's, or, for a member that owns a buffer and cannot
// be copied, value-initialised as the fresh record's was.
template <typename T>
void restore(T& member, const T& fresh) {
    std::destroy_at(&member);
    if constexpr (std::is_copy_constructible_v<T>) ::new (static_cast<void*>(&member)) T(fresh);
    else ::new (static_cast<void*>(&member)) T();
}

const char* bytes_of(const void* p) { return static_cast<const char*>(p); }

bool same_range(const Layer& a, const Layer& b, const void* from, const void* to) {
    size_t start = size_t(bytes_of(from) - bytes_of(&a)), length = size_t(bytes_of(to) - bytes_of(from));
    return std::memcmp(bytes_of(&a) + start, bytes_of(&b) + start, length) == 0;
}

// Equal bytes mean an equal layer: its owned buffers are empty in a fresh layer,
// so a layer holding one differs in the buffer's pointer (differing padding only
// costs a restore). The path tables, 12 KiB of the layer's 14, are compared only
// when something wrote them since the last reset.
bool same_as_fresh(const Layer& a, const Layer& fresh, bool paths_written) {
    const KeyFramePath& k = a.motion.key_path;
    const ViewPath& v = a.motion.view_path;
    const void* key_tables = &k.points;
    const void* key_tables_end = &k.segments + 1;
    const void* view_tables = &v.points;
    const void* view_tables_end = &v.segments + 1;
    bool in_order = bytes_of(key_tables) < bytes_of(key_tables_end) && bytes_of(key_tables_end) <= bytes_of(view_tables) &&
                    bytes_of(view_tables) < bytes_of(view_tables_end);
    if (paths_written || !in_order) return std::memcmp(static_cast<const void*>(&a), &fresh, sizeof(Layer)) == 0;
    return same_range(a, fresh, &a, key_tables) && same_range(a, fresh, key_tables_end, view_tables) &&
           same_range(a, fresh, view_tables_end, &a + 1);
}

}  // namespace

void reset_graphics_state(GraphicsState& g) {
    static const GraphicsState fresh{};
    // Names every member: adding one to GraphicsState stops this from compiling
    // until the member is restored below too.
    [[maybe_unused]] auto& [frame, snapshot, snapshot_valid, full_redraw, snapshot_armed, frame_rewritten, coverage, coverage_rows,
                            layers, effect_hint, live_hint, effect_hints_set, live_hints_set, path_written, slots,
                            current_layer, current_slot, level, scene_composed, scene_settled,
                            overlay_still_passes, system_layer_active, snow, loaders, requests, system_image, ops,
                            zero_mask_row] = g;
    restore(g.frame, fresh.frame);
    restore(g.snapshot, fresh.snapshot);
    restore(g.snapshot_valid, fresh.snapshot_valid);
    restore(g.full_redraw, fresh.full_redraw);
    restore(g.snapshot_armed, fresh.snapshot_armed);
    restore(g.frame_rewritten, fresh.frame_rewritten);
    restore(g.coverage, fresh.coverage);
    restore(g.coverage_rows, fresh.coverage_rows);
    for (size_t i = 0; i < g.layers.size(); ++i)
        if (!same_as_fresh(g.layers[i], fresh.layers[i], g.path_written[i] != 0)) restore(g.layers[i], fresh.layers[i]);
    restore(g.effect_hint, fresh.effect_hint);
    restore(g.live_hint, fresh.live_hint);
    restore(g.effect_hints_set, fresh.effect_hints_set);
    restore(g.live_hints_set, fresh.live_hints_set);
    restore(g.path_written, fresh.path_written);
    restore(g.slots, fresh.slots);
    restore(g.current_layer, fresh.current_layer);
    restore(g.current_slot, fresh.current_slot);
    restore(g.level, fresh.level);
    restore(g.scene_composed, fresh.scene_composed);
    restore(g.scene_settled, fresh.scene_settled);
    restore(g.overlay_still_passes, fresh.overlay_still_passes);
    restore(g.system_layer_active, fresh.system_layer_active);
    restore(g.snow, fresh.snow);
    restore(g.loaders, fresh.loaders);
    restore(g.requests, fresh.requests);
    restore(g.system_image, fresh.system_image);
    restore(g.ops, fresh.ops);
    restore(g.zero_mask_row, fresh.zero_mask_row);
}

}  // namespace q
