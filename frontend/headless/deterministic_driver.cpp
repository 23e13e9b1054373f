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

void DeterministicLoop::turn() {
    uint32_t now = time_.now_ms();
    if (now != last_idle_ms_) {
        last_idle_ms_ = now;
        if (audio_) audio_->advance_to(now);
        step_sound_channels(sound_env(eng_), now);
        idle_pass(eng_);
    }
    if (thread_.tick(eng_)) time_.advance_us(kTickCostUs);
    else time_.advance_us(1000);
}

}  // namespace q
