// The timing rules of the game thread and the idle pass, as pure functions.
#pragma once
#include <cstdint>

#include "common/wrap_clock.h"

namespace q {

constexpr uint32_t kYieldPeriodMs = 42;
constexpr uint32_t kFirstYieldMs = 40;
constexpr uint32_t kMinPresentIntervalMs = 42;
constexpr uint32_t kMaxPresentIntervalMs = 500;
constexpr uint32_t kDialogSleepMs = 21;
constexpr uint32_t kMovieTickSleepMs = 420;


// Sleep at a yield deadline: 21 ms per open dialog plus 1 ms unless heavy work was done.
inline uint32_t yield_sleep_ms(uint32_t dialog_open, uint32_t work) {
    return kDialogSleepMs * dialog_open + (work ? 0u : 1u);
}

// Present interval after a tick of `d` ms: 1.25 d, kept within 42..500 ms.
inline uint32_t present_interval_for(uint32_t d) {
    uint64_t v = uint64_t(d) + d / 4;
    if (v < kMinPresentIntervalMs) return kMinPresentIntervalMs;
    if (v > kMaxPresentIntervalMs) return kMaxPresentIntervalMs;
    return uint32_t(v);
}

// The idle pass's sleep: 21 ms x (dialog open + 2 x movie), plus 1 ms when nothing was latched.
inline uint32_t idle_sleep_ms(uint32_t dialog_open, uint32_t movie, bool latched) {
    return kDialogSleepMs * (dialog_open + 2 * movie) + (latched ? 0u : 1u);
}

}  // namespace q
