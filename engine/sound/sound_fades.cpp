/*
 * Turns duck and restore requests, volume changes and running fades into attenuations on the
 * channel buffers. Levels are kept on the 0-10000 scale and pass through volume_to_attenuation
 * only on their way to a buffer. Muting holds back the buffer calls, not the ducking state. A fade
 * keeps no counter: each step computes its level from the time since fade_start, and a finished
 * fade-out posts a Stop request instead of closing the channel itself.
 */
#include "engine/sound/sound_fades.h"

#include "engine/sound/sound_requests.h"
#include "engine/sound/volume.h"

namespace q {

namespace {

// Effects and BGM play at three quarters while a voice speaks.
int32_t ducked(int32_t volume) { return (volume / 4) * 3; }

// Channels that fade or start silent are left out, so that a direct set_volume does not break into
// their ramp.
bool idle(const SoundChannel& c) { return c.buffer && !c.start_silent && !c.fading_in && !c.fading_out; }

// Effect channels 0-9 and BGM channels 18-19 at the given volumes.
void set_non_voice_channels(SoundState& s, int32_t effect, int32_t bgm) {
    for (int ch = 0; ch < kSoundChannels; ++ch) {
        if (channel_group(ch) == SoundGroup::Voice) continue;
        SoundChannel& c = s.channels[size_t(ch)];
        int32_t v = channel_group(ch) == SoundGroup::Effect ? effect : bgm;
        if (idle(c) && !is_muted(s)) c.buffer->set_volume(volume_to_attenuation(v));
        // Fading and muted channels get the new target too, so a running fade-in climbs towards
        // it.
        if (c.buffer) c.target_volume = v;
    }
}

void fade_in_step(SoundState& s, SoundChannel& c, int32_t group, uint32_t now) {
    // Waits until the clock has passed the start, which also keeps the unsigned difference below
    // from wrapping.
    if (c.fade_start >= now) return;
    // Linear ramp: 500 ms into a 2000 ms fade to 8000 gives 500 * 8000 / 2000 = 2000. A zero
    // length skips the division and goes straight to the end of the fade.
    uint32_t v = c.fade_length ? (now - c.fade_start) * uint32_t(c.target_volume) / c.fade_length : 0xFFFFFFFFu;
    if (c.fade_length && v < uint32_t(c.target_volume)) {
        if (!is_muted(s) && c.buffer) c.buffer->set_volume(volume_to_attenuation(int32_t(v)));
        c.current_volume = int32_t(v);
        return;
    }
    c.fading_in = false;
    if (!is_muted(s)) {
        if (c.buffer) c.buffer->set_volume(volume_to_attenuation(group));
        c.current_volume = group;
    }
}

void fade_out_step(SoundState& s, SoundChannel& c, int ch, int32_t group, uint32_t now) {
    if (c.fade_start >= now) return;
    uint32_t v = c.fade_length ? (now - c.fade_start) * uint32_t(c.target_volume) / c.fade_length : 0xFFFFFFFFu;
    if (c.fade_length && v < uint32_t(c.target_volume)) {
        c.current_volume = group;
        // Here v is the amount taken away so far, not the level. With group 8000, a drop of 2000
        // and v at 4000, the buffer gets 2000.
        if (!is_muted(s) && c.buffer)
            c.buffer->set_volume(volume_to_attenuation(group - c.volume_drop - int32_t(v)));
        return;
    }
    // fading_out stays set, so a fade that ends while muted comes here again each tick and posts
    // its Stop once the sound is unmuted.
    if (!is_muted(s)) post_sound_request(s, ch, SoundRequest::Stop);
}

}  // namespace

void update_ducking(SoundState& s, const GroupVolumes& volumes) {
    DuckingState& d = s.ducking;
    // Restore is served before duck, so a tick with both requests ends ducked.
    if (d.restore_request) {
        set_non_voice_channels(s, volumes.effect, volumes.bgm);
        d.restore_request = false;
        d.ducked = false;
    }
    if (d.duck_request) {
        // The division comes first, so the result is a multiple of three: 10000 gives 7500 and
        // 9999 gives 7497.
        d.ducked_effect = uint16_t(ducked(volumes.effect));
        d.ducked_bgm = uint16_t(ducked(volumes.bgm));
        set_non_voice_channels(s, d.ducked_effect, d.ducked_bgm);
        d.duck_request = false;
        d.ducked = true;
    }
}

void set_group_volume(SoundState& s, SoundGroup group, int32_t volume) {
    const bool lowered = s.ducking.ducked && group != SoundGroup::Voice;
    const int32_t v = lowered ? ducked(volume) : volume;
    for (int ch = 0; ch < kSoundChannels; ++ch) {
        SoundChannel& c = s.channels[size_t(ch)];
        if (channel_group(ch) != group || !idle(c)) continue;
        c.current_volume = v;
        if (lowered) c.target_volume = v;
        if (!is_muted(s)) c.buffer->set_volume(volume_to_attenuation(v));
    }
    if (!lowered) return;
    if (group == SoundGroup::Effect) s.ducking.ducked_effect = uint16_t(v);
    if (group == SoundGroup::Bgm) s.ducking.ducked_bgm = uint16_t(v);
}

void update_sound_fades(SoundState& s, const GroupVolumes& volumes, uint32_t now) {
    if (!s.fade_hint) return;
    bool any = false;
    for (const SoundChannel& c : s.channels) any |= c.fading_in || c.fading_out;
    if (!any) {
        // Later ticks skip the scan until a fade handler raises the hint again.
        s.fade_hint = false;
        return;
    }
    for (int ch = 0; ch < kSoundChannels; ++ch) {
        SoundChannel& c = s.channels[size_t(ch)];
        int32_t group = volumes.of(channel_group(ch));
        if (c.fading_in) fade_in_step(s, c, group, now);
        if (c.fading_out) fade_out_step(s, c, ch, group, now);
    }
}

}  // namespace q
