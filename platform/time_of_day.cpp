#include <ctime>

#include "platform/clock.h"

namespace q {

TimeOfDay Clock::time_of_day() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return {};
    return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace q
