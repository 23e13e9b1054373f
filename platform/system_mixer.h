// The system's own volume controls (stand-in for the Windows mixer): the master
// volume and the wave (PCM) volume of the default sound card. Each control has
// up to 16 channels, each 0-65535 whatever the card's own range.
#pragma once
#include <cstdint>

namespace q {

enum class MixerLine : uint8_t { Master, Wave };

constexpr uint32_t kMixerMaxChannels = 16;
constexpr uint32_t kMixerFullScale = 65535;

struct MixerLineInfo {
    uint32_t channels = 0;  // 1-16
    uint32_t minimum = 0, maximum = kMixerFullScale;
};

class SystemMixer {
public:
    virtual ~SystemMixer() = default;
    // Finds the line's volume control; false when the machine has none.
    virtual bool find(MixerLine line, MixerLineInfo& info) = 0;
    // Per-channel values of `channels` channels; false when they cannot be read.
    virtual bool read(MixerLine line, uint32_t* values, uint32_t channels) = 0;
    virtual bool write(MixerLine line, const uint32_t* values, uint32_t channels) = 0;
};

}  // namespace q
