// What loading a slot and returning to the title ask of the twenty sound
// channels: a fade-out or a stop posted on each, or a direct close of each.
#pragma once
#include <cstdint>

namespace q {

struct Engine;

void fade_out_all_channels(Engine& eng, uint32_t duration);
void stop_all_channels(Engine& eng);
void close_all_sound_channels(Engine& eng);

}  // namespace q
