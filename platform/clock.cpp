/*
 * Supplies monotonic millisecond time and an idle wait that another thread can cut short. Waiter
 * and waker share one flag under a mutex, so a wake that arrives before the wait is kept for it.
 */
#include "platform/clock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace q {

uint32_t SteadyClock::now_ms() {
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so the count wraps after about 49.7 days.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SteadyClock::sleep_ms(uint32_t ms) {
    if (ms) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void Clock::idle_wait(uint32_t ms, uint32_t) { sleep_ms(ms); }

struct WakeableClock::Waiter {
    std::mutex mutex;
    std::condition_variable woken;
    bool pending = false;
};

WakeableClock::WakeableClock() : waiter_(new Waiter) {}

WakeableClock::~WakeableClock() { delete waiter_; }

void WakeableClock::idle_wait(uint32_t ms, uint32_t longest_ms) {
    std::unique_lock<std::mutex> lock(waiter_->mutex);
    uint32_t wait = longest_ms > ms ? longest_ms : ms;
    // The flag is tested before sleeping, so a pending wake returns at once and a spurious wakeup
    // resumes the wait.
    waiter_->woken.wait_for(lock, std::chrono::milliseconds(wait), [this] { return waiter_->pending; });
    waiter_->pending = false;
}

void WakeableClock::wake() {
    {
        std::lock_guard<std::mutex> lock(waiter_->mutex);
        waiter_->pending = true;
    }
    waiter_->woken.notify_one();
}

}  // namespace q
