// The text subsystem sets a graphics field itself instead of calling graphics.
#include "engine/text/glow_text.h"

#include "engine/engine.h"
#include "engine/graphics/layer_glow.h"

void glow_text(Engine& eng) {
    eng.gfx.current_layer = 3;
    GraphicsState& g = eng.gfx;
    g.current_slot += 1;
}
