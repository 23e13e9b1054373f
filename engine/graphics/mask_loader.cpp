/*
 * Obtains the mask picture that a mode-4 transition uses. request_mask posts a load request unless
 * the layer already holds the named mask, while disp_load_msk reads the file at once and hands it
 * to install_mask, which decodes it into the layer's own plane.
 */
#include "engine/graphics/mask_loader.h"
#include "engine/graphics/graphics_state.h"

#include <algorithm>
#include <cstring>

#include "common/game_path.h"
#include "engine/resources/mcg.h"
#include "engine/graphics/mcg_slot.h"
#include "engine/graphics/picture_loaders.h"
#include "engine/resources/resource_state.h"

namespace q {
namespace {

bool same_name(const std::array<char, kMaskNameSize>& a, const std::array<char, 9>& b) {
    return std::strncmp(a.data(), b.data(), kMaskNameSize) == 0;
}

// The view points into the layer's array, so it holds only until that name is overwritten.
std::string_view name_of(const std::array<char, kMaskNameSize>& n) {
    return std::string_view(n.data(), strnlen(n.data(), n.size()));
}

}  // namespace

Status install_mask(GraphicsState& g, int layer, const std::vector<uint8_t>& file) {
    LayerTransition& tr = g.layers[size_t(layer)].tr;
    tr.softness = tr.pending_softness;
    // The plane is allocated on the layer's first mask and reused afterwards; the nothrow form
    // turns lack of memory into an Error.
    if (!tr.mask_plane) {
        tr.mask_plane.reset(new (std::nothrow) uint8_t[kPlaneBytes]());
        if (!tr.mask_plane) return Error{"there is not enough memory for the mask"};
    }
    tr.mask_loaded = true;
    return load_mask_plane(file.data(), file.size(), tr.mask_plane.get());
}

LoaderFailure disp_load_msk(GraphicsState& g, const Paths& paths, int layer) {
    std::string path = mask_path(paths, name_of(g.layers[size_t(layer)].tr.mask_name));
    // The file goes into loader 0's buffer, replacing what it held.
    std::vector<uint8_t>& file = g.loaders[0].file;
    if (Status read = read_game_file(path, file); !read)
        return {"DISP_LoadMsk", path, problem_without_place(read.error(), path)};
    if (Status installed = install_mask(g, layer, file); !installed) return {"DISP_LoadMsk", path, installed.message()};
    return {};
}

// True means a load was posted; false means there is nothing to load.
bool request_mask(GraphicsState& g, const Paths& paths, int ctx, int layer, const TransitionRecord& t) {
    if (t.mode != 4) return false;
    LayerTransition& tr = g.layers[size_t(layer)].tr;
    tr.pending_softness = std::max<uint8_t>(t.softness, 1);
    if (same_name(tr.mask_name, t.mask) && tr.mask_loaded) return false;
    std::memcpy(tr.mask_name.data(), t.mask.data(), kMaskNameSize);
    // Forces a terminator, so a name filling the whole array loses its last character.
    tr.mask_name[kMaskNameSize - 1] = 0;
    LoadRequest& r = g.requests[size_t(ctx == 0 ? kRequestMask1 : kRequestMask2)];
    r.path = mask_path(paths, name_of(tr.mask_name));
    r.layer = layer;
    r.posted = r.busy = true;
    return true;
}

}  // namespace q
