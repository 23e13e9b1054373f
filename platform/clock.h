// Millisecond clock and sleep (stand-in for timeGetTime and Sleep).
#pragma once
#include <cstdint>

namespace q {

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds, wrapping at 2^32.
    virtual uint32_t now_ms() = 0;
    virtual void sleep_ms(uint32_t ms) = 0;
    // The local time of day (command 0x37). By default the system's; a virtual
    // clock may answer from its own time.
    virtual TimeOfDay time_of_day();
};

// The real steady clock.
class SteadyClock final : public Clock {
public:
    uint32_t now_ms() override;
    void sleep_ms(uint32_t ms) override;
};

}  // namespace q
