// What loading a slot and returning to the title ask of the twenty sound
// channels besides the fade-outs and stops they post: a close of each at once.
#pragma once

namespace q {

struct SaveState;
struct SoundState;

void close_all_sound_channels(SaveState& save, SoundState& sound);

}  // namespace q
