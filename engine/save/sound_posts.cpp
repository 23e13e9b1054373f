#include "engine/save/sound_posts.h"

#include "engine/save/save_state.h"
#include "engine/sound/channel_stream.h"

namespace q {

// Every channel closed at once, as the game is replaced (counted for the dump).
void close_all_sound_channels(SaveState& save, SoundState& sound) {
    ++save.channel_closes;
    close_all_channels_at_once(sound);
}

}  // namespace q
