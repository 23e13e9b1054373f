// The presence probe on SDL: 0x801 when video and audio start, else 0 with the reason.
#pragma once
#include "platform/probe.h"

namespace q {

class SdlProbe final : public Probe {
public:
    static constexpr uint32_t kAllPresent = 0x801;
    Result<uint32_t> directx_version() override;
};

}  // namespace q
