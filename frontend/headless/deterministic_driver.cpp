/*
 * Interleaves sound, the main thread's idle pass and the game's ticks on one thread, each when
 * virtual time reaches its due moment. A turn runs what is due in that fixed order, then moves the
 * clock to the nearest next due time.
 */
#include "frontend/headless/deterministic_driver.h"

#include "engine/engine.h"
#include "engine/script/game_thread.h"
#include "engine/shell/idle_pass.h"
#include "engine/shell/engine_sound.h"
#include "engine/sound/sound_engine.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/virtual_clock.h"

namespace q {

void DeterministicGameThread::start(Engine& eng) {
    running_ = true;
    game_thread_begin(eng);
}

bool DeterministicGameThread::tick(Engine& eng) {
    if (running_ && !game_tick(eng)) running_ = false;
    return running_;
}

DeterministicLoop::DeterministicLoop(Engine& eng, VirtualTime& time, VirtualGameClock& game_clock,
                                     VirtualMainClock& main_clock, DeterministicGameThread& thread,
                                     HeadlessAudio* audio)
    : eng_(eng), time_(time), game_clock_(game_clock), main_clock_(main_clock), thread_(thread), audio_(audio) {
    game_clock_.set_driven(true);
    // Sleeps requested before the loop existed are taken and dropped, so that they do not delay
    // its first passes.
    game_clock_.take_sleep_us();
    main_clock_.take_requested_sleep_ms();
}

void DeterministicLoop::turn() {
    constexpr uint64_t kMsUs = 1000;
    const uint64_t now_us = time_.now_us();
    const uint32_t now = time_.now_ms();
    // last_ms_ starts at the highest value, so millisecond 0 gets its sound step too.
    if (now != last_ms_) {
        last_ms_ = now;
        if (audio_) audio_->advance_to(now);
        step_sound_channels(sound_env(eng_), now);
    }
    if (now_us >= main_due_us_) {
        idle_pass(eng_);
        // The pass's sleep counts from its millisecond; a pass that sleeps not
        // at all runs again in the next one.
        const uint64_t slept_ms = main_clock_.take_requested_sleep_ms();
        // A pass at 5,300 us that asks for 21 ms is due again at 26,000 us, not 26,300.
        main_due_us_ = now_us - now_us % kMsUs + (slept_ms ? slept_ms : 1) * kMsUs;
    }
    if (now_us >= game_wake_us_ && thread_.tick(eng_))
        game_wake_us_ = time_.now_us() + kTickCostUs + game_clock_.take_sleep_us();
    uint64_t next = now_us - now_us % kMsUs + kMsUs;  // the next millisecond's sound and input
    if (main_due_us_ < next) next = main_due_us_;
    if (thread_.running() && game_wake_us_ < next) next = game_wake_us_;
    // At least 1 us passes, so a turn cannot leave the clock standing.
    time_.advance_us(next > now_us ? next - now_us : 1);
}

}  // namespace q
