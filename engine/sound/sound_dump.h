// The sound subsystem's part of the headless state dump.
#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/sound/sound_state.h"

namespace q {

// Sets j["channels"] (twenty objects in channel order: index, playing, file,
// loop, wait, volume in hundredths of a decibel) and j["ducking"].
void dump_sound_state(const SoundState& s, nlohmann::json& j);

}  // namespace q
