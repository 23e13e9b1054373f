// A folder the layer order does not know.
#include "engine/sound/sound_state.h"
