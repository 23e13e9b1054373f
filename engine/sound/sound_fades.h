// The game thread's per-frame sound steps: ducking, then the fades.
#pragma once
#include <cstdint>

#include "engine/sound/sound_state.h"

namespace q {

// Serves the restore and duck requests (effects and BGM lowered to three
// quarters while a voice speaks, and back).
void update_ducking(SoundState& s, const GroupVolumes& volumes);

// While ducked, the lowered volume of the effect or BGM group after its
// setting changed (a voice keeps none).
void set_ducked_volume(SoundState& s, SoundGroup group, int32_t volume);

// Steps every fade-in and fade-out at tick time `now`. A completed fade-out
// posts the channel's stop, but not while muted.
void UpdateSoundFades(SoundState& s, const GroupVolumes& volumes, uint32_t now);

}  // namespace q
