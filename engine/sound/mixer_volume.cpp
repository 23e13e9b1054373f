/*
 * Reads and sets a system mixer line as one value while keeping the balance between its channels.
 * capture_mixer_volume must come first: it fills the MixerControl and marks it available, and
 * without that mark the other calls leave the mixer alone. Each later read refreshes the ratios
 * that the next set scales by.
 */
#include "engine/sound/mixer_volume.h"

#include <algorithm>

namespace q {
namespace {

uint32_t largest(const uint32_t* v, uint32_t n) { return n ? *std::max_element(v, v + n) : 0; }

// Reads the channels; a non-zero reading becomes the ratios and the reference.
bool read_channels(MixerControl& c, SystemMixer& mixer, MixerLine line, uint32_t* values) {
    if (!mixer.read(line, values, c.channels)) return false;
    const uint32_t top = largest(values, c.channels);
    // An all-zero reading carries no balance, so the earlier ratios stay. It also means the
    // reference never becomes 0.
    if (top != 0) {
        std::copy_n(values, c.channels, c.ratios.begin());
        c.reference = top;
    }
    return true;
}

}  // namespace

void capture_mixer_volume(MixerControl& c, SystemMixer* mixer, MixerLine line) {
    c = MixerControl{};
    MixerLineInfo info;
    if (!mixer || !mixer->find(line, info) || info.maximum == 0 || info.maximum <= info.minimum) return;
    // The clamp keeps the channel count within the fixed arrays that reads and writes use.
    c.channels = std::clamp<uint32_t>(info.channels, 1, kMixerMaxChannels);
    c.minimum = info.minimum;
    c.maximum = info.maximum;
    c.scale = (info.maximum - info.minimum) / info.maximum;
    c.ratios.fill(1);
    c.reference = 1;
    if (!mixer->read(line, c.startup_values.data(), c.channels)) return;
    c.startup_value = largest(c.startup_values.data(), c.channels);
    c.current_value = c.startup_value;
    c.available = true;
}

uint32_t get_mixer_volume(MixerControl& c, SystemMixer* mixer, MixerLine line) {
    if (!c.available || !mixer) return c.current_value;
    std::array<uint32_t, kMixerMaxChannels> v{};
    if (read_channels(c, *mixer, line, v.data())) c.current_value = largest(v.data(), c.channels);
    return c.current_value;
}

void set_mixer_volume(MixerControl& c, SystemMixer* mixer, MixerLine line, uint32_t value) {
    if (!c.available || !mixer) return;
    value = std::min(value, kMixerFullScale);
    std::array<uint32_t, kMixerMaxChannels> v{};
    read_channels(c, *mixer, line, v.data());
    const uint64_t level = uint64_t(c.scale) * value + c.minimum;
    // With a minimum of 0, channels at 40000 and 20000 and a value of 30000 give 30000 and 15000.
    // Before any non-zero reading all ratios are 1, so the channels come out equal.
    for (uint32_t i = 0; i < c.channels; ++i) v[i] = uint32_t(level * c.ratios[i] / std::max<uint32_t>(c.reference, 1));
    if (mixer->write(line, v.data(), c.channels)) c.current_value = largest(v.data(), c.channels);
}

void restore_mixer_volumes(SoundState& s, SystemMixer* mixer) {
    if (!mixer) return;
    if (s.master.available) mixer->write(MixerLine::Master, s.master.startup_values.data(), s.master.channels);
    if (s.wave.available) mixer->write(MixerLine::Wave, s.wave.startup_values.data(), s.wave.channels);
}

}  // namespace q
