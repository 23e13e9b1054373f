// The presence probe of a headless run: everything is always there.
#pragma once
#include "platform/probe.h"

namespace q {

class HeadlessProbe final : public Probe {
public:
    static constexpr uint32_t kAllPresent = 0x801;
    Result<uint32_t> directx_version() override { return kAllPresent; }
};

}  // namespace q
