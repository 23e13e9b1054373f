// Sine and cosine in 16.16 fixed point, indexed by hundredths of a degree.
#pragma once
#include <array>
#include <cstdint>

namespace q {

constexpr int kTrigEntries = 36001;  // 0 .. 36,000

struct TrigTables {
    std::array<int32_t, kTrigEntries> sine{};    // round(65536 x sin(i / 100 degrees))
    std::array<int32_t, kTrigEntries> cosine{};  // round(65536 x cos(i / 100 degrees))
};

// The tables, computed once on first use and never changed.
const TrigTables& trig_tables();

// An angle in hundredths of a degree reduced into 0 .. 35,999.
inline uint32_t reduce_angle(int64_t hundredths) {
    int64_t r = hundredths % 36000;
    return uint32_t(r < 0 ? r + 36000 : r);
}

}  // namespace q
