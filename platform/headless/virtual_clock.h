// Virtual time for deterministic runs: one shared count of microseconds that only
// the driver and the game thread's sleeps move.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/clock.h"

namespace q {

class VirtualTime {
public:
    uint64_t now_us() const { return us_.load(std::memory_order_acquire); }
    uint32_t now_ms() const { return uint32_t(now_us() / 1000); }
    void advance_us(uint64_t us) { us_.fetch_add(us, std::memory_order_acq_rel); }

private:
    std::atomic<uint64_t> us_{0};
};

// A virtual run starts at midnight, so that the time of day is the same on every run.
inline TimeOfDay virtual_time_of_day(const VirtualTime& time) {
    uint64_t s = time.now_us() / 1000000;
    return {int(s / 3600 % 24), int(s / 60 % 60), int(s % 60)};
}

inline LocalDate virtual_local_date(const VirtualTime& time) {
    return date_after_2000(uint32_t(time.now_us() / 1000000 / 86400), virtual_time_of_day(time));
}

// The game thread's clock: a sleep puts the game thread to sleep for that long.
// Driven by the deterministic loop (`driven`), the sleep is handed to the loop,
// which lets the main thread's work and the input of that time happen before
// the thread's next tick; otherwise it moves virtual time on at once.
class VirtualGameClock final : public Clock {
public:
    explicit VirtualGameClock(VirtualTime& time) : time_(time) {}
    uint32_t now_ms() override { return time_.now_ms(); }
    void sleep_ms(uint32_t ms) override {
        if (driven_) slept_us_ += uint64_t(ms) * 1000;
        else time_.advance_us(uint64_t(ms) * 1000);
    }
    TimeOfDay time_of_day() override { return virtual_time_of_day(time_); }
    LocalDate local_date() override { return virtual_local_date(time_); }
    void set_driven(bool driven) { driven_ = driven; }
    // Microseconds of sleep asked for since the last call (driven only).
    uint64_t take_sleep_us() {
        uint64_t us = slept_us_;
        slept_us_ = 0;
        return us;
    }

private:
    VirtualTime& time_;
    bool driven_ = false;
    uint64_t slept_us_ = 0;
};

// The main thread's clock: reads the same time; a sleep does not move it but is
// added up, so that the driver can account for it.
class VirtualMainClock final : public Clock {
public:
    explicit VirtualMainClock(VirtualTime& time) : time_(time) {}
    uint32_t now_ms() override { return time_.now_ms(); }
    void sleep_ms(uint32_t ms) override { requested_ms_ += ms; }
    TimeOfDay time_of_day() override { return virtual_time_of_day(time_); }
    LocalDate local_date() override { return virtual_local_date(time_); }
    // Milliseconds of sleep asked for since the last call.
    uint64_t take_requested_sleep_ms() {
        uint64_t ms = requested_ms_;
        requested_ms_ = 0;
        return ms;
    }

private:
    VirtualTime& time_;
    uint64_t requested_ms_ = 0;
};

}  // namespace q
