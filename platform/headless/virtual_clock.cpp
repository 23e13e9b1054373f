/*
 * Reads and advances a single count of virtual microseconds.
 */
#include "platform/headless/virtual_clock.h"

namespace q {

uint64_t VirtualTime::now_us() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return us_;
}

void VirtualTime::advance_us(uint64_t us) {
    std::lock_guard<std::mutex> lock(mutex_);
    us_ += us;
}

}  // namespace q
