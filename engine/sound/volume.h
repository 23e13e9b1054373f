// Volumes (0-10000) and the buffer attenuation they become.
#pragma once
#include <cstdint>

#include "engine/sound/sound_state.h"

namespace q {

// Hundredths of a decibel, -10000..0, in steps of whole percent: any volume
// below 100 (negative ones too) is silence and 10000 or more is full.
int32_t volume_to_attenuation(int32_t volume);

// Every channel that has a buffer and is not starting silent or fading is set to
// its group volume (on un-muting, and when a volume setting changes).
void apply_group_volumes(SoundState& s, const GroupVolumes& volumes);

// Every channel that has a buffer is set to silence.
void mute_all_channels(SoundState& s);

// The window was minimised (or the full-screen display switched away) and back.
void mute_minimised(SoundState& s);
void unmute_minimised(SoundState& s, const GroupVolumes& volumes);
void mute_switched_away(SoundState& s);
void unmute_switched_away(SoundState& s, const GroupVolumes& volumes);

}  // namespace q
