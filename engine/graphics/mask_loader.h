// Mask loading shared by DISP_LoadMsk and the main thread's mask loaders.
#pragma once
#include <cstdint>
#include <vector>

#include "common/result.h"

namespace q {

struct GraphicsState;

// The mask file's bytes into layer L's mask plane: the pending softness becomes
// the active one, the plane is allocated on first use. Null on success, else the
// problem.
Status install_mask(GraphicsState& g, int layer, const std::vector<uint8_t>& file);

}  // namespace q
