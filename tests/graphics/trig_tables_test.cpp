// The sine and cosine tables in 16.16 fixed point by hundredths of a degree.
#include <gtest/gtest.h>

#include "engine/graphics/trig_tables.h"

namespace q {
namespace {

TEST(TrigTables, RoundedValuesAtKnownAngles) {
    const TrigTables& t = trig_tables();
    struct Case {
        int i;
        int32_t sine, cosine;
    } cases[] = {{0, 0, 65536},          {3000, 32768, 56756}, {4500, 46341, 46341}, {9000, 65536, 0},
                 {18000, 0, -65536},     {27000, -65536, 0},   {36000, 0, 65536},    {1, 11, 65536}};
    for (const Case& c : cases) {
        EXPECT_EQ(t.sine[size_t(c.i)], c.sine) << c.i;
        EXPECT_EQ(t.cosine[size_t(c.i)], c.cosine) << c.i;
    }
}

TEST(TrigTables, AnglesAreReducedBeforeLookup) {
    EXPECT_EQ(reduce_angle(36000), 0u);
    EXPECT_EQ(reduce_angle(-100), 35900u);
    EXPECT_EQ(reduce_angle(72050), 50u);
}

}  // namespace
}  // namespace q
