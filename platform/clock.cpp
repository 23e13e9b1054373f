#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace q {

uint32_t SteadyClock::now_ms() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SteadyClock::sleep_ms(uint32_t ms) {
    if (ms) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace q
