// Stand-in for the DirectX presence probe: a version code, 0x801 when video and
// audio are usable; an error saying what is missing when the display or the
// sound system cannot be opened.
#pragma once
#include <cstdint>

#include "common/result.h"

namespace q {

class Probe {
public:
    virtual ~Probe() = default;
    virtual Result<uint32_t> directx_version() = 0;
};

}  // namespace q
