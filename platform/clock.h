// Millisecond clock and sleep (stand-in for timeGetTime and Sleep).
#pragma once
#include <cstdint>

namespace q {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds, wrapping at 2^32.
    virtual uint32_t now_ms() = 0;
    virtual void sleep_ms(uint32_t ms) = 0;
};

// The real steady clock.
class SteadyClock final : public Clock {
public:
    uint32_t now_ms() override;
    void sleep_ms(uint32_t ms) override;
};

}  // namespace q
