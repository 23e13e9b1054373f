/*
 * Carries out posted sound requests in two stages. latch_sound_requests moves request flags to
 * pending and marks the channel busy; dispatch_sound_requests then runs a handler for each pending
 * kind, and finish or drop_request frees the channel again. Requests posted to a busy channel stay
 * in request until then. A failed start is either shown once and dropped or, for some voice and
 * BGM failures, handed to the disc-error dialog, which later passes poll while the request stays
 * pending. The handlers take the engine lock for their own record changes and call close_channel
 * and start_channel outside those stretches.
 */
#include "engine/sound/sound_service.h"

#include <string>

#include "engine/sound/sound_requests.h"

namespace q {

namespace {

// The latch and the dispatch both walk this table, so it must name every kind. Its order decides
// what happens when several kinds are latched together: PlayOnce with Stop starts the sound and
// then closes it, while Stop with FadeInLoop closes first and then starts the fade-in.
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
    // Clears this kind only, while busy is cleared for the whole channel; other pending kinds
    // still run later in the same dispatch loop. The callers hold the lock.
    c.pending[size_t(k)] = 0;
    c.busy = false;
}

// For voice and BGM channels only: channel 12 maps to voice slot 2 and channel 19 to BGM player 1.
// An effect channel has no such flag and would give a negative index.
bool& disc_asked(SoundState& s, int ch) {
    return channel_group(ch) == SoundGroup::Voice ? s.voices[size_t(ch - kFirstVoiceChannel)].disc_asked
                                                  : s.bgm[size_t(ch - kFirstBgmChannel)].disc_asked;
}

// A dropped start: every pending request of the channel and its waits cleared.
void drop_request(SoundEnv env, int ch) {
    SoundState& s = env.s;
    SoundChannel& c = s.channels[size_t(ch)];
    std::lock_guard<std::recursive_mutex> g(env.lock);
    // Only latched requests go. One posted meanwhile stays in request and can be latched on the
    // next pass, now that busy is clear.
    for (uint32_t& p : c.pending) p = 0;
    c.busy = false;
    if (channel_group(ch) == SoundGroup::Voice) {
        VoiceSlotState& v = s.voices[size_t(ch - kFirstVoiceChannel)];
        v.opening = v.retry_pending = v.disc_asked = false;
        // Otherwise voices_busy would go on reporting a voice that never started.
        s.voice_requested = false;
    } else if (channel_group(ch) == SoundGroup::Bgm) {
        BgmPlayerState& b = s.bgm[size_t(ch - kFirstBgmChannel)];
        b.opening = b.retry_pending = b.disc_asked = false;
    }
}

// The disc-error dialog's answer for a voice or BGM channel whose file was not
// found: retry (the request stays pending for the next pass and the script
// waits on the retry word), quit, or go on waiting. True when the answer came.
bool take_disc_answer(SoundEnv env, int ch, DiscAnswer a, const StartFailureHooks& hooks) {
    SoundState& s = env.s;
    if (a == DiscAnswer::Waiting) return false;
    if (a == DiscAnswer::Quit) {
        drop_request(env, ch);
        if (hooks.quit) hooks.quit(hooks.context);
        return true;
    }
    std::lock_guard<std::recursive_mutex> g(env.lock);
    const bool voice = channel_group(ch) == SoundGroup::Voice;
    bool& opening = voice ? s.voices[size_t(ch - kFirstVoiceChannel)].opening : s.bgm[size_t(ch - kFirstBgmChannel)].opening;
    bool& retry = voice ? s.voices[size_t(ch - kFirstVoiceChannel)].retry_pending
                            : s.bgm[size_t(ch - kFirstBgmChannel)].retry_pending;
    opening = false;
    retry = true;
    disc_asked(s, ch) = false;
    return true;
}

// The start-failure handling; the request stays pending while the disc-error
// dialog asks and when the player asked for a retry.
void start_failed(SoundEnv env, int ch, const StartFailureHooks& hooks, const Status& why) {
    SoundState& s = env.s;
    SoundChannel& c = s.channels[size_t(ch)];
    if (hooks.reports) report(*hooks.reports, "sound channel " + std::to_string(ch) + ": " + why.message());
    std::string text = start_failure_text(c.path.data());
    bool disc = false;
    if (channel_group(ch) == SoundGroup::Effect) {
        close_channel(env, ch);
    } else if (channel_group(ch) == SoundGroup::Voice) {
        close_channel(env, ch);
        // The dialog is for a slot still marked as opening when the voices are not installed;
        // other voice failures get the error message.
        disc = !hooks.voices_installed && s.voices[size_t(ch - kFirstVoiceChannel)].opening;
    } else {
        for (int b = kFirstBgmChannel; b < kSoundChannels; ++b)
            if (s.channels[size_t(b)].buffer) s.channels[size_t(b)].buffer->stop();
        disc = s.bgm[size_t(ch - kFirstBgmChannel)].opening != 0;
    }
    if (disc && hooks.ask_disc) {
        {
            std::lock_guard<std::recursive_mutex> g(env.lock);
            // Set before the hook is asked, because an immediate Retry or Quit clears it again.
            // Set afterwards, it would leave the channel polling a question already answered.
            disc_asked(s, ch) = true;
        }
        take_disc_answer(env, ch, hooks.ask_disc(hooks.context, true), hooks);
        return;  // pending and busy stay while it asks and for the retry
    }
    ++s.failures_shown;
    if (hooks.show_error) hooks.show_error(hooks.context, text.c_str());
    drop_request(env, ch);  // shown once, not repeated
}

void run_handler(SoundEnv env, int ch, SoundRequest k, uint32_t tick_time, const StartFailureHooks& hooks) {
    SoundState& s = env.s;
    SoundChannel& c = s.channels[size_t(ch)];
    if (k == SoundRequest::Stop) {
        close_channel(env, ch);
        std::lock_guard<std::recursive_mutex> g(env.lock);
        finish(env, ch, k);
        // The script held by stop_voices_on_advance may go on from here.
        c.voice_cut_wait = false;
        return;
    }
    if (k == SoundRequest::FadeOut) {
        std::lock_guard<std::recursive_mutex> g(env.lock);
        if (c.buffer) {
            int32_t group = env.volumes.of(channel_group(ch));
            c.target_volume = group;
            // Lets the fade begin at the channel's present level: group 8000 with current_volume
            // 6000 gives a drop of 2000, which fade_out_step takes off the group volume.
            c.volume_drop = group - c.current_volume;
            c.fading_in = false;
            c.fading_out = true;
            s.fade_hint = true;
            c.fade_start = tick_time;
            c.fade_length = c.duration;
        }
        finish(env, ch, k);
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> g(env.lock);
        // Assigned for plain starts too, so the flag of an earlier fade-in does not carry over.
        c.start_silent = is_fade_in(k);
    }
    close_channel(env, ch);
    Status started = start_channel(env, ch, is_loop(k), is_wait(k));
    if (!started) {
        start_failed(env, ch, hooks, started);
        return;
    }
    std::lock_guard<std::recursive_mutex> g(env.lock);
    // The fade is set up only after a successful start, so a failed one does not begin a fade
    // here.
    if (is_fade_in(k)) {
        c.fading_in = true;
        // Without the hint, update_sound_fades returns before it looks at any channel.
        s.fade_hint = true;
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

namespace {

// A start of the channel is latched for this pass.
bool start_pending(const SoundChannel& c) {
    // Stop and FadeOut are left out: they start nothing, so a channel with only those pending is
    // still closed by the release check in the dispatch.
    for (SoundRequest k : {SoundRequest::PlayLoop, SoundRequest::PlayLoopWait, SoundRequest::PlayOnce,
                           SoundRequest::PlayOnceWait, SoundRequest::FadeInLoop, SoundRequest::FadeInLoopWait,
                           SoundRequest::FadeInOnce})
        if (c.pending[size_t(k)]) return true;
    return false;
}

}  // namespace

bool latch_sound_requests(SoundState& s) {
    bool any = false;
    for (SoundChannel& c : s.channels) {
        // Tested once per channel, before the inner loop, so kinds posted together are all latched
        // although the first one already makes the channel busy.
        if (c.busy) continue;
        for (SoundRequest k : kOrder) {
            if (!c.request[size_t(k)]) continue;
            c.busy = true;
            c.pending[size_t(k)] = 1;
            c.request[size_t(k)] = 0;
            any = true;
        }
    }
    if (s.ducking.voice_started) {
        s.ducking.voice_started = false;
        // While already ducked, a further voice needs no new duck request.
        if (!s.ducking.ducked) s.ducking.duck_request = true;
        any = true;
    }
    return any;
}

void dispatch_sound_requests(SoundEnv env, uint32_t tick_time, const StartFailureHooks& hooks) {
    for (int ch = 0; ch < kSoundChannels; ++ch) {
        SoundChannel& c = env.s.channels[size_t(ch)];
        // The group is tested first because disc_asked has no entry for effect channels. Without
        // an ask_disc hook the request is dropped as if the player had quit, but with empty hooks,
        // so the engine's quit is not called.
        if (channel_group(ch) != SoundGroup::Effect && disc_asked(env.s, ch)) {
            // Asking for the disc: nothing starts until the player answers.
            if (!hooks.ask_disc) take_disc_answer(env, ch, DiscAnswer::Quit, StartFailureHooks{});
            else take_disc_answer(env, ch, hooks.ask_disc(hooks.context, false), hooks);
            continue;
        }
        // A channel the game thread closed at once: its run ends and its buffer
        // goes back, unless a start is pending, which closes it first anyway.
        if (c.release_after_close.exchange(false, std::memory_order_acq_rel) && !start_pending(c))
            close_channel(env, ch);
        // pending is read afresh for each kind, so a drop_request inside one handler cancels the
        // kinds after it: a PlayOnce that fails with an error message takes a Stop latched beside
        // it along.
        for (SoundRequest k : kOrder)
            if (c.pending[size_t(k)]) run_handler(env, ch, k, tick_time, hooks);
    }
}

}  // namespace q
