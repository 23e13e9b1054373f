// The presence probe of a headless run: everything is always there.
#pragma once
#include "platform/probe.h"

namespace q {

class HeadlessProbe final : public Probe {
public:
    static constexpr uint32_t kAllPresent = 0x801;
    uint32_t directx_version(std::string* detail) override {
        if (detail) detail->clear();
        return kAllPresent;
    }
};

}  // namespace q
