#include "frontend/headless/deterministic_driver.h"

#include "engine/engine.h"
#include "engine/script/game_thread.h"
#include "engine/shell/idle_pass.h"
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
        idle_pass(eng_);
    }
    if (thread_.tick(eng_)) time_.advance_us(kTickCostUs);
    else time_.advance_us(1000);
}

}  // namespace q
