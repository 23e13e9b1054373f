// Stand-in for the DirectX presence probe: a version code, 0x801 when video and
// audio are usable, 0 when the display cannot be opened.
#pragma once
#include <cstdint>
#include <string>

namespace q {

class Probe {
public:
    virtual ~Probe() = default;
    // `detail` gets a human-readable reason when the code is below 0x500.
    virtual uint32_t directx_version(std::string* detail) = 0;
};

}  // namespace q
