// The system mixer through ALSA's simple mixer: "Master" and "PCM" of the
// default card. Every operation opens the mixer and closes it again; a machine
// without the card or the control finds nothing, and nothing is shown.
#pragma once
#include <memory>

#include "platform/system_mixer.h"

namespace q {

// The ALSA mixer, or nullptr when this build has no ALSA.
std::unique_ptr<SystemMixer> make_alsa_mixer();

}  // namespace q
