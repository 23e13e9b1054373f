// The game thread's per-frame sound steps: ducking, then the fades.
#pragma once
#include <cstdint>

#include "engine/sound/sound_state.h"

namespace q {

// Serves the restore and duck requests (effects and BGM lowered to three
// quarters while a voice speaks, and back).
void update_ducking(SoundState& s, const GroupVolumes& volumes);

// A group's volume setting changed: its idle channels that have a buffer play
// at it at once (channels fading or starting silent take it at their next
// step), effects and BGM at three quarters while ducked for a voice.
void set_group_volume(SoundState& s, SoundGroup group, int32_t volume);

// Steps every fade-in and fade-out at tick time `now`. A completed fade-out
// posts the channel's stop, but not while muted.
void update_sound_fades(SoundState& s, const GroupVolumes& volumes, uint32_t now);

}  // namespace q
