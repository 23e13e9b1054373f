/*
 * Simulates system volume controls in memory: find(), read() and write() pick a control by its
 * line, refuse an absent one, and otherwise report or copy its values.
 */
#include "platform/headless/headless_mixer.h"

#include <algorithm>

namespace q {

HeadlessMixer::HeadlessMixer() {
    for (Control* c : {&master_, &wave_}) c->values.fill(kMixerFullScale);
}

bool HeadlessMixer::find(MixerLine line, MixerLineInfo& info) {
    const Control& c = control(line);
    if (!c.present) return false;
    info.channels = c.channels;
    info.minimum = 0;
    info.maximum = kMixerFullScale;
    return true;
}

bool HeadlessMixer::read(MixerLine line, uint32_t* values, uint32_t channels) {
    const Control& c = control(line);
    if (!c.present || channels > c.channels) return false;
    std::copy_n(c.values.begin(), channels, values);
    return true;
}

bool HeadlessMixer::write(MixerLine line, const uint32_t* values, uint32_t channels) {
    Control& c = control(line);
    if (!c.present || channels > c.channels) return false;
    // Values above full scale are clamped, not refused. When fewer channels are written than the
    // control has, the others keep their old values.
    for (uint32_t i = 0; i < channels; ++i) c.values[i] = std::min(values[i], kMixerFullScale);
    return true;
}

}  // namespace q
