// Builds without ALSA have no system mixer: the controls stay unavailable.
#include "platform/alsa/alsa_mixer.h"

namespace q {

std::unique_ptr<SystemMixer> make_alsa_mixer() { return nullptr; }

}  // namespace q
