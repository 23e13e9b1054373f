#include "engine/save/sound_posts.h"

#include "engine/engine.h"
#include "engine/sound/sound_requests.h"

namespace q {

void fade_out_all_channels(Engine& eng, uint32_t duration) { post_fade_out_all(eng.sound, duration); }

void stop_all_channels(Engine& eng) { post_stop_all(eng.sound); }

// The sound side's direct close of every channel is not part of the engine yet:
// the request is counted, and the stops posted with it silence the channels.
void close_all_sound_channels(Engine& eng) {
    ++eng.save.channel_closes;
    post_stop_all(eng.sound);
}

}  // namespace q
