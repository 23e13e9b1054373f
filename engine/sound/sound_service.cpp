#include "engine/sound/sound_service.h"

#include <string>

#include "engine/sound/sound_requests.h"

namespace q {

namespace {

constexpr SoundRequest kOrder[kSoundRequestKinds] = {
    SoundRequest::PlayLoop,   SoundRequest::PlayLoopWait,   SoundRequest::PlayOnce,
    SoundRequest::PlayOnceWait, SoundRequest::Stop,         SoundRequest::FadeInLoop,
    SoundRequest::FadeInLoopWait, SoundRequest::FadeInOnce, SoundRequest::FadeOut,
};

bool is_loop(SoundRequest k) {
    return k == SoundRequest::PlayLoop || k == SoundRequest::PlayLoopWait || k == SoundRequest::FadeInLoop ||
           k == SoundRequest::FadeInLoopWait;
}
bool is_wait(SoundRequest k) {
    return k == SoundRequest::PlayLoopWait || k == SoundRequest::PlayOnceWait || k == SoundRequest::FadeInLoopWait;
}
bool is_fade_in(SoundRequest k) {
    return k == SoundRequest::FadeInLoop || k == SoundRequest::FadeInLoopWait || k == SoundRequest::FadeInOnce;
}

void finish(SoundEnv env, int ch, SoundRequest k) {
    SoundChannel& c = env.s.channels[size_t(ch)];
    c.pending[size_t(k)] = 0;
    c.busy = 0;
}

// The start-failure handling; the request stays pending only when the player
// asked for a retry at the disc-error dialog.
void start_failed(SoundEnv env, int ch, const StartFailureHooks& hooks) {
    SoundState& s = env.s;
    SoundChannel& c = s.channels[size_t(ch)];
    std::string text = start_failure_text(c.path.data());
    bool disc = false;
    if (channel_group(ch) == SoundGroup::Effect) {
        close_channel(env, ch);
    } else if (channel_group(ch) == SoundGroup::Voice) {
        close_channel(env, ch);
        disc = !hooks.voices_installed && s.voices[size_t(ch - kFirstVoiceChannel)].opening;
    } else {
        for (int b = kFirstBgmChannel; b < kSoundChannels; ++b)
            if (s.channels[size_t(b)].buffer) s.channels[size_t(b)].buffer->stop();
        disc = s.bgm[size_t(ch - kFirstBgmChannel)].opening != 0;
    }
    if (disc && hooks.ask_disc_retry) {
        if (hooks.ask_disc_retry(hooks.context)) {
            std::lock_guard<std::recursive_mutex> g(env.lock);
            uint32_t& opening = channel_group(ch) == SoundGroup::Voice ? s.voices[size_t(ch - kFirstVoiceChannel)].opening
                                                                        : s.bgm[size_t(ch - kFirstBgmChannel)].opening;
            uint32_t& retry = channel_group(ch) == SoundGroup::Voice
                                  ? s.voices[size_t(ch - kFirstVoiceChannel)].retry_pending
                                  : s.bgm[size_t(ch - kFirstBgmChannel)].retry_pending;
            opening = 0;
            retry = 1;
            return;  // pending and busy stay: the next pass starts it again
        }
        if (hooks.quit) hooks.quit(hooks.context);
    } else {
        ++s.failures_shown;
        if (hooks.show_error) hooks.show_error(hooks.context, text.c_str());
    }
    // Dropped: shown once, not repeated.
    std::lock_guard<std::recursive_mutex> g(env.lock);
    for (uint32_t& p : c.pending) p = 0;
    c.busy = 0;
    if (channel_group(ch) == SoundGroup::Voice) {
        VoiceSlotState& v = s.voices[size_t(ch - kFirstVoiceChannel)];
        v.opening = v.retry_pending = 0;
        s.voice_requested = 0;
    } else if (channel_group(ch) == SoundGroup::Bgm) {
        BgmPlayerState& b = s.bgm[size_t(ch - kFirstBgmChannel)];
        b.opening = b.retry_pending = 0;
    }
}

void run_handler(SoundEnv env, int ch, SoundRequest k, uint32_t tick_time, const StartFailureHooks& hooks) {
    SoundState& s = env.s;
    SoundChannel& c = s.channels[size_t(ch)];
    if (k == SoundRequest::Stop) {
        close_channel(env, ch);
        std::lock_guard<std::recursive_mutex> g(env.lock);
        finish(env, ch, k);
        c.voice_cut_wait = 0;
        return;
    }
    if (k == SoundRequest::FadeOut) {
        std::lock_guard<std::recursive_mutex> g(env.lock);
        if (c.buffer) {
            int32_t group = env.volumes.of(channel_group(ch));
            c.target_volume = group;
            c.volume_drop = group - c.current_volume;
            c.fading_in = 0;
            c.fading_out = 1;
            s.fade_hint = 1;
            c.fade_start = tick_time;
            c.fade_length = c.duration;
        }
        finish(env, ch, k);
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> g(env.lock);
        c.start_silent = is_fade_in(k) ? 1 : 0;
    }
    close_channel(env, ch);
    Status started = start_channel(env, ch, is_loop(k), is_wait(k));
    if (!started) {
        start_failed(env, ch, hooks);
        return;
    }
    std::lock_guard<std::recursive_mutex> g(env.lock);
    if (is_fade_in(k)) {
        c.fading_in = 1;
        s.fade_hint = 1;
        c.fade_start = tick_time;
        c.fade_length = c.duration;
        c.target_volume = env.volumes.of(channel_group(ch));
    }
    finish(env, ch, k);
}

}  // namespace

std::string start_failure_text(const char* path) {
    return std::string("Error : DirectSound : ") + path + "の演奏に失敗しました｡";
}

bool latch_sound_requests(SoundState& s) {
    bool any = false;
    for (SoundChannel& c : s.channels) {
        if (c.busy) continue;
        for (SoundRequest k : kOrder) {
            if (!c.request[size_t(k)]) continue;
            c.busy = 1;
            c.pending[size_t(k)] = 1;
            c.request[size_t(k)] = 0;
            any = true;
        }
    }
    if (s.ducking.voice_started) {
        s.ducking.voice_started = 0;
        if (!s.ducking.ducked) s.ducking.duck_request = 1;
        any = true;
    }
    return any;
}

void dispatch_sound_requests(SoundEnv env, uint32_t tick_time, const StartFailureHooks& hooks) {
    for (int ch = 0; ch < kSoundChannels; ++ch) {
        SoundChannel& c = env.s.channels[size_t(ch)];
        for (SoundRequest k : kOrder)
            if (c.pending[size_t(k)]) run_handler(env, ch, k, tick_time, hooks);
    }
}

}  // namespace q
