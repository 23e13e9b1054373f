// Posting sound requests (game thread and dialogs, inside the engine lock): the
// path and, for fades, the duration go into the channel record, then the request
// flag. The main thread's idle pass latches and carries them out
// (sound_service.h). A channel number outside 0-19 addresses nothing.
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/sound/sound_state.h"

namespace q {

bool valid_channel(int channel);

// Sets the request flag of `kind` on `channel`.
void post_sound_request(SoundState& s, int channel, SoundRequest kind);

// The channel's path field (a native path, truncated to the field).
void set_channel_path(SoundState& s, int channel, std::string_view native_path);

// The duration operand the next fade of the channel uses, in milliseconds.
void set_fade_duration(SoundState& s, int channel, uint32_t ms);

// Path, then request: the usual play and fade-in posts.
void post_play(SoundState& s, int channel, std::string_view native_path, SoundRequest kind);
void post_fade_in(SoundState& s, int channel, std::string_view native_path, SoundRequest kind, uint32_t ms);
void post_fade_out(SoundState& s, int channel, uint32_t ms);
void post_stop(SoundState& s, int channel);

// Every channel of first..last (inclusive).
void post_fade_out_range(SoundState& s, int first, int last, uint32_t ms);
void post_stop_range(SoundState& s, int first, int last);
inline void post_fade_out_all(SoundState& s, uint32_t ms) { post_fade_out_range(s, 0, kSoundChannels - 1, ms); }
inline void post_stop_all(SoundState& s) { post_stop_range(s, 0, kSoundChannels - 1); }

// A voice on slot 0-7 (channel slot + 10): the request, then the voice-started
// flag for ducking (only while neither a duck nor a restore is outstanding) and
// the voice-requested flag for auto mode.
void post_voice(SoundState& s, int slot, std::string_view native_path, SoundRequest kind, bool ducking_on);

// A BGM start on player 0-1 (channel player + 18): loop start, release request
// cleared, hold as given, the path. The caller posts the request.
void prepare_bgm(SoundState& s, int player, std::string_view native_path, uint32_t loop_start_samples, bool hold);

// Sets a held BGM player's release request.
void release_bgm(SoundState& s, int player);

// A choice hover or select sound: PlayOnce on the interface channel (8 or 9),
// which then alternates. Returns the channel used.
int post_interface_sound(SoundState& s, std::string_view native_path);
// The interface channel to use now (8 or 9); the next use takes the other.
int take_interface_channel(SoundState& s);

// A message advance: when the game has voices and a voice channel holds a sound,
// every voice channel whose wait flag is clear is stopped and marked voice-cut.
void stop_voices_on_advance(SoundState& s, bool game_has_voices);

// True while the script must wait: a channel's wait flag, a voice channel's
// voice-cut wait, or a voice or BGM retry pending.
bool sound_holds_script(const SoundState& s);

// Auto mode's voice wait: a voice channel holds a sound or a voice is requested.
bool voices_busy(const SoundState& s);

// True when the channel has any request set, latched or pending.
bool channel_has_requests(const SoundChannel& c);

}  // namespace q
