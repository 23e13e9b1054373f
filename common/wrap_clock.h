// The millisecond clock wraps after 49.7 days; times are compared by their
// signed difference so that a deadline just past the wrap still counts.
#pragma once
#include <cstdint>

namespace q {

// True when `now` is later than `mark` on the wrapping millisecond clock.
inline bool time_passed(uint32_t now, uint32_t mark) { return int32_t(now - mark) > 0; }

}  // namespace q
