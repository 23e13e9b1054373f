/*
 * Builds the fixed-point sine and cosine tables on the first call and returns that same instance
 * afterwards.
 */
#include "engine/graphics/trig_tables.h"

#include <cmath>
#include <memory>

namespace q {
namespace {

std::unique_ptr<TrigTables> build_tables() {
    auto t = std::make_unique<TrigTables>();
    const double pi = std::acos(-1.0);
    for (int i = 0; i < kTrigEntries; ++i) {
        // Entry 9000 is 90 degrees, so its sine is 65536.
        double rad = double(i) / 100.0 * pi / 180.0;
        t->sine[size_t(i)] = int32_t(std::lround(65536.0 * std::sin(rad)));
        t->cosine[size_t(i)] = int32_t(std::lround(65536.0 * std::cos(rad)));
    }
    return t;
}

}  // namespace

const TrigTables& trig_tables() {
    static const std::unique_ptr<TrigTables> tables = build_tables();
    return *tables;
}

}  // namespace q
