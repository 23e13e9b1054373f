// Fuzz target: a mask file of any bytes decoded into a 640x480 mask plane.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/resources/mcg.h"
#include "engine/graphics/mcg_slot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> plane(q::kPlaneBytes);
    (void)q::load_mask_plane(data, size, plane.data());  // only the bounds matter here
    return 0;
}
