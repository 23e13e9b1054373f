// The system mixer's master and wave volumes as the game borrows them: noted at
// start-up, set from the option dialog as one value 0-65535 that keeps the
// balance between the channels, and written back at exit. A control the
// machine does not have stays unavailable and every operation on it does nothing.
#pragma once
#include <cstdint>

#include "engine/sound/sound_state.h"
#include "platform/system_mixer.h"

namespace q {

// Finds the control and notes its start-up values. `mixer` may be null.
void capture_mixer_volume(MixerControl& c, SystemMixer* mixer, MixerLine line);

// The current value: the largest channel value read now (the last value when
// the control cannot be read).
uint32_t get_mixer_volume(MixerControl& c, SystemMixer* mixer, MixerLine line);

// Sets every channel so that the largest is `value` (0-65535) and the others
// keep their ratio to it; a control at 0 on all channels comes back with the
// balance it had when it was last non-zero.
void set_mixer_volume(MixerControl& c, SystemMixer* mixer, MixerLine line, uint32_t value);

// Writes the start-up values of both controls back.
void restore_mixer_volumes(SoundState& s, SystemMixer* mixer);

}  // namespace q
