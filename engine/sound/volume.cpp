/*
 * Turns group volumes into attenuations and sets them on the channels' buffers. The muting calls
 * silence the buffers and set a flag; the unmuting calls clear that flag and reapply the group
 * volumes.
 */
#include "engine/sound/volume.h"

#include <cmath>

namespace q {

int32_t volume_to_attenuation(int32_t volume) {
    int32_t percent = volume / 100;
    // log10 has no finite value at zero or below, so this return must come first.
    if (percent <= 0) return kSilentAttenuation;
    // Volume 5050 becomes 50 percent; log10(0.5) is about -0.301, so x is about -602.06 and -602
    // is returned.
    double x = 2000.0 * std::log10(percent * 0.01);
    if (x < -10000.0) return kSilentAttenuation;
    if (x > 0.0) return 0;
    return int32_t(x);  // toward zero
}

void apply_group_volumes(SoundState& s, const GroupVolumes& volumes) {
    for (int ch = 0; ch < kSoundChannels; ++ch) {
        SoundChannel& c = s.channels[size_t(ch)];
        if (!c.buffer || c.start_silent || c.fading_in || c.fading_out) continue;
        c.buffer->set_volume(volume_to_attenuation(volumes.of(channel_group(ch))));
    }
}

void mute_all_channels(SoundState& s) {
    for (SoundChannel& c : s.channels)
        if (c.buffer) c.buffer->set_volume(kSilentAttenuation);
}

void mute_minimised(SoundState& s) {
    mute_all_channels(s);
    s.muted_minimised = true;
}

void unmute_minimised(SoundState& s, const GroupVolumes& volumes) {
    s.muted_minimised = false;
    apply_group_volumes(s, volumes);
}

void mute_switched_away(SoundState& s) {
    mute_all_channels(s);
    s.muted_switched_away = true;
}

void unmute_switched_away(SoundState& s, const GroupVolumes& volumes) {
    s.muted_switched_away = false;
    apply_group_volumes(s, volumes);
}

}  // namespace q
