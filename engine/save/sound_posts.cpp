#include "engine/save/sound_posts.h"

#include "engine/save/save_state.h"
#include "engine/sound/sound_requests.h"

namespace q {

// The sound side's direct close of every channel is not part of the engine yet:
// the request is counted, and the stops posted with it silence the channels.
void close_all_sound_channels(SaveState& save, SoundState& sound) {
    ++save.channel_closes;
    post_stop_all(sound);
}

}  // namespace q
