// The save reaches sideways into the text, which shares its layer.
#include "engine/save/save_state.h"
#include "engine/text/glow_text.h"
