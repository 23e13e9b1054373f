// Millisecond clock and sleep (stand-in for timeGetTime and Sleep).
#pragma once
#include <cstdint>

namespace q {

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0;
};

// The local date and time (the date of a save).
struct LocalDate {
    int year = 0, month = 0, day = 0;  // month and day from 1
    int hour = 0, minute = 0, second = 0;
};

// The date `days` after 1 January 2000 at the given time of day.
LocalDate date_after_2000(uint32_t days, TimeOfDay time);

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds, wrapping at 2^32.
    virtual uint32_t now_ms() = 0;
    virtual void sleep_ms(uint32_t ms) = 0;
    // A wait with nothing to do. By default a sleep of `ms`, so that virtual
    // time moves exactly as before; a clock that can be woken waits up to
    // `longest_ms` instead and ends early when it is woken (input, a request).
    virtual void idle_wait(uint32_t ms, uint32_t longest_ms);
    // The local time of day (command 0x37). By default the system's; a virtual
    // clock may answer from its own time.
    virtual TimeOfDay time_of_day();
    // The local date and time. By default the system's; a virtual clock answers
    // from its own time, counted from midnight on 1 January 2000.
    virtual LocalDate local_date();
};

// The real steady clock.
class SteadyClock : public Clock {
public:
    uint32_t now_ms() override;
    void sleep_ms(uint32_t ms) override;
};

// The steady clock of a thread that waits for work: an idle wait lasts until
// the longest time or until another thread calls wake().
class WakeableClock final : public SteadyClock {
public:
    WakeableClock();
    ~WakeableClock() override;
    void idle_wait(uint32_t ms, uint32_t longest_ms) override;
    void wake();  // any thread

private:
    struct Waiter;
    Waiter* waiter_;
};

}  // namespace q
