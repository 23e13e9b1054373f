// The dialog sets the channels' volumes itself: through a reference to one
// channel, and through each channel of a loop.
#include "engine/engine.h"

void duck(Engine& eng, int i, int v) {
    auto& ch = eng.sound.channels[i];
    ch.volume = v;
    for (SoundChannel& c : eng.sound.channels) c.target = v;
}
