// A command handler places a picture's slot itself.
#include "engine/engine.h"

void place(Engine& eng, int x, int y) {
    GraphicsState& g = eng.gfx;
    ImageSlot& back = g.slots[g.current_slot];
    back.base_x = x;
    back.base_y = y;
}
