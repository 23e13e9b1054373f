/*
 * Splits the current time into local fields, falling back to a default value when conversion
 * fails, and turns day counts into dates by integer arithmetic.
 */
#include <ctime>

#include "platform/clock.h"

namespace q {

TimeOfDay Clock::time_of_day() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return {};
    return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec};
}

LocalDate Clock::local_date() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return {};
    return LocalDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

LocalDate date_after_2000(uint32_t days, TimeOfDay time) {
    // Days since 1970-01-01 turned into a civil date (proleptic Gregorian).
    int64_t z = int64_t(days) + 10957 + 719468;
    // An era is 400 years, 146097 days; years start on 1 March, so a leap day comes last.
    int64_t era = z / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int day = int(doy - (153 * mp + 2) / 5 + 1);
    int month = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February close the March-based year, hence the 1: days 0 gives era 4, yoe 399,
    // month 1, so 2000.
    int year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return LocalDate{year, month, day, time.hour, time.minute, time.second};
}

}  // namespace q
