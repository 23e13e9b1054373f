// The shell stops the game thread and drops the frame by hand: an atomic's
// store and a container's change in records it does not own.
#include <cstring>

#include "engine/engine.h"

void stop(Engine& eng) {
    eng.game.quit.store(true);
    eng.gfx.frame.assign(16, 0u);
    std::memset(eng.gfx.slots, 0, sizeof eng.gfx.slots);
}
