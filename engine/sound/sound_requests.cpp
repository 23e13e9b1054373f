/*
 * The posting half of the request protocol: operands and flags go into the channel records, and
 * nothing here opens, plays or closes a sound. Requests are flags, not a queue, so the same kind
 * posted twice before the latch acts as one post, with the later path and duration. The query
 * functions read the same records to tell the script and auto mode whether to wait. hold_hint
 * links the two: posts raise it, and sound_holds_script lowers it once a full scan finds neither a
 * request nor a hold.
 */
#include "engine/sound/sound_requests.h"

#include <algorithm>
#include <cstring>

namespace q {

bool valid_channel(int channel) { return channel >= 0 && channel < kSoundChannels; }

void post_sound_request(SoundState& s, int channel, SoundRequest kind) {
    if (!valid_channel(channel)) return;
    s.channels[size_t(channel)].request[size_t(kind)] = 1;
    s.hold_hint = true;
}

void set_channel_path(SoundState& s, int channel, std::string_view native_path) {
    if (!valid_channel(channel)) return;
    std::array<char, kSoundPathBytes>& path = s.channels[size_t(channel)].path;
    // One byte is kept for the terminator: a 1500-byte path is cut to 1023 bytes and path[1023]
    // holds the NUL.
    size_t n = std::min(native_path.size(), path.size() - 1);
    std::memcpy(path.data(), native_path.data(), n);
    path[n] = '\0';
}

void set_fade_duration(SoundState& s, int channel, uint32_t ms) {
    if (!valid_channel(channel)) return;
    // Only an operand: the handler copies it to fade_length when the fade request is dispatched,
    // so a fade already running keeps its own length.
    s.channels[size_t(channel)].duration = ms;
}

void post_play(SoundState& s, int channel, std::string_view native_path, SoundRequest kind) {
    set_channel_path(s, channel, native_path);
    post_sound_request(s, channel, kind);
}

void post_fade_in(SoundState& s, int channel, std::string_view native_path, SoundRequest kind, uint32_t ms) {
    set_channel_path(s, channel, native_path);
    set_fade_duration(s, channel, ms);
    post_sound_request(s, channel, kind);
}

void post_fade_out(SoundState& s, int channel, uint32_t ms) {
    set_fade_duration(s, channel, ms);
    post_sound_request(s, channel, SoundRequest::FadeOut);
}

void post_stop(SoundState& s, int channel) { post_sound_request(s, channel, SoundRequest::Stop); }

void post_fade_out_range(SoundState& s, int first, int last, uint32_t ms) {
    // A range with first above last posts nothing, and channel numbers outside the table are
    // ignored one by one.
    for (int ch = first; ch <= last; ++ch) post_fade_out(s, ch, ms);
}

void post_stop_range(SoundState& s, int first, int last) {
    for (int ch = first; ch <= last; ++ch) post_stop(s, ch);
}

int take_interface_channel(SoundState& s) {
    int channel = s.interface_channel == 9 ? 9 : 8;
    // The two channels add up to 17, so 8 gives 9 and 9 gives 8. A stored value other than 9
    // counts as 8.
    s.interface_channel = uint8_t(17 - channel);
    return channel;
}

int post_interface_sound(SoundState& s, std::string_view native_path) {
    int channel = take_interface_channel(s);
    post_play(s, channel, native_path, SoundRequest::PlayOnce);
    return channel;
}

void stop_voices_on_advance(SoundState& s, bool game_has_voices) {
    if (!game_has_voices) return;
    bool any = false;
    for (int ch = kFirstVoiceChannel; ch < kFirstBgmChannel; ++ch) any |= s.channels[size_t(ch)].buffer != nullptr;
    // With no voice buffer held there is nothing to cut, so the script is not made to wait.
    if (!any) return;
    s.hold_hint = true;
    for (int ch = kFirstVoiceChannel; ch < kFirstBgmChannel; ++ch) {
        SoundChannel& c = s.channels[size_t(ch)];
        if (c.wait) continue;
        c.request[size_t(SoundRequest::Stop)] = 1;
        // Holds the script until the Stop handler has closed the channel and clears this flag.
        c.voice_cut_wait = true;
    }
}

bool sound_holds_script(const SoundState& s) {
    // Every hold below begins with a posted request or a voice cut, which set the hint.
    if (!s.hold_hint) return false;
    bool in_flight = false;
    for (int ch = 0; ch < kSoundChannels; ++ch) {
        const SoundChannel& c = s.channels[size_t(ch)];
        if (c.wait) return true;
        // A request of any kind may still end in a disc retry, which holds.
        in_flight = in_flight || channel_has_requests(c);
        // A wait kind not yet carried out holds too, so the script never runs
        // past a waiting sound before it has started.
        for (SoundRequest k : {SoundRequest::PlayLoopWait, SoundRequest::PlayOnceWait, SoundRequest::FadeInLoopWait})
            if (c.request[size_t(k)] || c.pending[size_t(k)]) return true;
        if (channel_group(ch) == SoundGroup::Voice && c.voice_cut_wait) return true;
    }
    for (const VoiceSlotState& v : s.voices)
        if (v.retry_pending) return true;
    for (const BgmPlayerState& b : s.bgm)
        if (b.retry_pending) return true;
    // Reached only when no hold was found. A request in flight keeps the hint up, because carrying
    // it out may still raise a hold that the next call has to see.
    if (!in_flight) s.hold_hint = false;
    return false;
}

bool voices_busy(const SoundState& s) {
    // Checked first, as it answers for all voice channels without a scan.
    if (s.voice_requested) return true;
    for (int ch = kFirstVoiceChannel; ch < kFirstBgmChannel; ++ch) {
        const SoundChannel& c = s.channels[size_t(ch)];
        if (c.buffer || channel_has_requests(c)) return true;
    }
    return false;
}

bool channel_has_requests(const SoundChannel& c) {
    for (int k = 0; k < kSoundRequestKinds; ++k)
        if (c.request[size_t(k)] || c.pending[size_t(k)]) return true;
    return false;
}

void post_voice(SoundState& s, int slot, std::string_view native_path, SoundRequest kind, bool ducking_on) {
    if (slot < 0 || slot >= kVoiceSlots) return;
    // Slot 3, for example, plays on channel 13.
    post_play(s, kFirstVoiceChannel + slot, native_path, kind);
    s.ducking.voice_started = ducking_on && !s.ducking.duck_request && !s.ducking.restore_request;
    s.voice_requested = true;
}

void prepare_bgm(SoundState& s, int player, std::string_view native_path, uint32_t loop_start_samples, bool hold) {
    if (player < 0 || player >= kBgmPlayers) return;
    BgmPlayerState& p = s.bgm[size_t(player)];
    p.loop_start_samples = loop_start_samples;
    // A release asked for an earlier tune must not carry over to this one.
    p.release_request = false;
    p.hold = hold;
    set_channel_path(s, kFirstBgmChannel + player, native_path);
}

void release_bgm(SoundState& s, int player) {
    if (player >= 0 && player < kBgmPlayers) s.bgm[size_t(player)].release_request = true;
}

}  // namespace q
