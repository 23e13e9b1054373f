// Reads, const references, comparisons, copies and a subsystem's writes into
// its own record: none of them is a write into another's.
#include "engine/engine.h"

// eng.gfx.current_layer = 1 in a comment
int reads(const Engine& eng, Engine& e) {
    const GraphicsState& g = eng.gfx;
    int n = g.current_slot == 2 ? 1 : 0;
    UserSettings copy = e.res.settings;
    copy.text_speed = 5;
    const char* text = "eng.res.settings.text_speed = 3";
    for (SoundChannel& c : e.sound.channels) c.volume = n;
    e.sound.channels[0].target += copy.text_speed;
    return n + int(text[0]) + (e.gfx.current_layer != 0);
}
