// The headless system mixer: two simulated stereo controls (master and wave)
// that start at the values given and keep what is written to them.
#pragma once
#include <array>

#include "platform/system_mixer.h"

namespace q {

class HeadlessMixer final : public SystemMixer {
public:
    struct Control {
        bool present = true;
        uint32_t channels = 2;
        std::array<uint32_t, kMixerMaxChannels> values{};
    };
    HeadlessMixer();
    Control& control(MixerLine line) { return line == MixerLine::Master ? master_ : wave_; }

    bool find(MixerLine line, MixerLineInfo& info) override;
    bool read(MixerLine line, uint32_t* values, uint32_t channels) override;
    bool write(MixerLine line, const uint32_t* values, uint32_t channels) override;

private:
    Control master_, wave_;
};

}  // namespace q
