/*
 * Runs the script commands that compute, clear, draw random numbers and read time, and checks the
 * variables they leave. Most scripts first use 0x10 to choose the context's result variable, which
 * later commands in that context then write to, so such a pair takes two steps. Tests set input
 * variables after start and before the step that reads them. The random and time-of-day tests
 * replace the platform clock with a fixed one, which makes their results repeatable.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/script/variables.h"
#include "script/flow_fixture.h"

namespace q {
namespace {

using test::FlowEngine;
using test::Script;

struct ArithCase {
    const char* what;
    uint16_t opcode;
    int32_t start;    // V[R] before
    int32_t operand;  // K, or the value of V[7] for the variable forms
    int32_t expected;
};

// Apart from 0x11 and 0x12 the codes come in pairs: the odd one names a variable, the even one
// after it carries the value. So 0x19 divides by V[7] and 0x1A by an immediate.
bool takes_variable(uint16_t opcode) { return opcode == 0x11 || (opcode >= 0x13 && opcode <= 0x21 && opcode % 2 == 1); }

class Arithmetic : public ::testing::TestWithParam<ArithCase> {};

// The first step selects V[100] and the second applies the operation. The final position also
// checks the operand's width: 10 after a two-byte variable number, 12 after a four-byte immediate.
TEST_P(Arithmetic, ResultVariableGetsTheWrappedSignedResult) {
    const ArithCase& c = GetParam();
    FlowEngine t;
    Script s;
    s.op(0x10).u16(100);
    if (takes_variable(c.opcode)) s.op(c.opcode).u16(7);
    else s.op(c.opcode).u32(uint32_t(c.operand));
    t.start(s);
    t.var(100) = c.start;
    t.var(7) = c.operand;
    t.step(2);
    EXPECT_EQ(t.var(100), c.expected) << c.what;
    EXPECT_EQ(t.main().position, s.pos()) << c.what;
}

// Results keep the low 32 bits: 0x10000 times 0x10000 is 2^32, which leaves 0. Signed overflow,
// INT_MIN / -1 and division by zero are undefined in C++, so a handler cannot use the plain
// int32_t expression for them. Quotient and remainder must agree: -7 / 2 is -3 and -7 mod 2 is -1,
// since -3 * 2 - 1 = -7.
INSTANTIATE_TEST_SUITE_P(
    Commands, Arithmetic,
    ::testing::Values(
        ArithCase{"copy", 0x11, 5, -9, -9},
        ArithCase{"set FF FF FF FF is -1", 0x12, 5, -1, -1},
        ArithCase{"add variable", 0x13, 7, 5, 12},
        ArithCase{"add wraps", 0x14, INT_MAX, 1, INT_MIN},
        ArithCase{"subtract variable", 0x15, 3, 10, -7},
        ArithCase{"subtract wraps", 0x16, INT_MIN, 1, INT_MAX},
        ArithCase{"multiply variable", 0x17, -6, 7, -42},
        ArithCase{"multiply wraps", 0x18, 0x10000, 0x10000, 0},
        ArithCase{"-7 / 2 truncates toward zero", 0x19, -7, 2, -3},
        ArithCase{"7 / -2", 0x1A, 7, -2, -3},
        ArithCase{"divide by zero gives 0", 0x1A, 42, 0, 0},
        ArithCase{"divide variable by zero gives 0", 0x19, 42, 0, 0},
        ArithCase{"INT_MIN / -1 wraps", 0x1A, INT_MIN, -1, INT_MIN},
        ArithCase{"-7 mod 2 takes the dividend's sign", 0x1B, -7, 2, -1},
        ArithCase{"7 mod -2", 0x1C, 7, -2, 1},
        ArithCase{"mod by zero gives 0", 0x1C, 42, 0, 0},
        ArithCase{"INT_MIN mod -1", 0x1B, INT_MIN, -1, 0},
        ArithCase{"or variable", 0x1D, 0x0F, 0xF0, 0xFF},
        ArithCase{"or", 0x1E, 1, int32_t(0x80000000u), int32_t(0x80000001u)},
        ArithCase{"and variable", 0x1F, 0xFF, 0x3C, 0x3C},
        ArithCase{"and", 0x20, -1, 0x1234, 0x1234},
        ArithCase{"xor variable", 0x21, 0xFF, 0x0F, 0xF0},
        ArithCase{"xor", 0x22, -1, 1, -2}));

TEST(VariableTable, IndicesFrom30000AddressNoVariable) {
    FlowEngine t;
    Script s;
    s.op(0x10).u16(30000).op(0x12).u32(5);     // write to 30,000: nothing
    s.op(0x10).u16(65535).op(0x14).u32(9);     // add to 65,535: nothing
    s.op(0x10).u16(3).op(0x11).u16(40000);     // V[3] <- V[40,000] reads 0
    t.start(s);
    // A value other than 0, so that the copy from V[40,000] visibly stores the 0 it read.
    t.var(3) = 77;
    t.step(6);
    EXPECT_EQ(t.var(3), 0);
    // The sweep catches an index that wraps into the table: 65,535 modulo 30,000, for example,
    // would hit V[5,535].
    for (int i = 0; i < kVariableCount; ++i) ASSERT_EQ(t.var(uint32_t(i)), 0) << i;
    EXPECT_EQ(get_var(t.eng->script, 30000), 0);
}

TEST(VariableTable, ClearingCommandsTouchOnlyTheirBanks) {
    struct Case {
        uint16_t opcode;
        bool bank0, bank1, bank2;  // which banks end up cleared
    } cases[] = {
        {0x0C, true, true, true},
        {0x0D, true, false, false},
        {0x0E, false, true, false},
        {0x0F, false, false, true},
    };
    for (const Case& c : cases) {
        FlowEngine t;
        t.start(Script().op(c.opcode));
        // The first and last variable of each bank of 10,000, where a range that is off by one
        // would show.
        for (uint32_t v : {0u, 9999u, 10000u, 19999u, 20000u, 29999u}) t.var(v) = 5;
        t.step();
        EXPECT_EQ(t.var(0) == 0 && t.var(9999) == 0, c.bank0) << std::hex << c.opcode;
        EXPECT_EQ(t.var(10000) == 0 && t.var(19999) == 0, c.bank1) << std::hex << c.opcode;
        EXPECT_EQ(t.var(20000) == 0 && t.var(29999) == 0, c.bank2) << std::hex << c.opcode;
    }
}

TEST(VariableTable, EachContextHasItsOwnResultVariable) {
    FlowEngine t;
    t.start(Script().op(0x10).u16(5).op(0x12).u32(1));
    t.start(Script().op(0x10).u16(6).op(0x12).u32(2), 9, kSecondaryContext);
    // The main context selects V[5], the secondary selects V[6] and stores 2, then the main stores
    // 1. With one shared selection that 1 would land in V[6].
    t.step(1, kMainContext);
    t.step(2, kSecondaryContext);
    t.step(1, kMainContext);
    EXPECT_EQ(t.var(5), 1);
    EXPECT_EQ(t.var(6), 2);
    EXPECT_EQ(t.main().result_variable, 5);
}

class FixedTimeClock final : public Clock {
public:
    uint32_t now_ms() override { return now; }
    // Sleeping just moves the time on, so code that waits on this clock finishes without real
    // delay.
    void sleep_ms(uint32_t ms) override { now += ms; }
    TimeOfDay time_of_day() override { return {13, 45, 7}; }
    uint32_t now = 5000;
};

TEST(Random, RangeSixYieldsOneToSixAndRangeZeroYieldsZero) {
    FlowEngine t;
    FixedTimeClock clock;
    t.eng->plat.clock = &clock;
    Script s;
    for (int i = 0; i < 200; ++i) s.op(0x2C).word(6);
    s.op(0x10).u16(1).op(0x2C).word(0);
    s.op(0x10).u16(2).op(0x2C).var_ref(50);  // the range from a variable
    t.start(s);
    t.var(50) = 3;
    std::set<int32_t> seen;
    for (int i = 0; i < 200; ++i) {
        // The draw depends on the millisecond alone, so without this all 200 results would be
        // equal. No 0x10 comes before these draws, so they go to V[0].
        ++clock.now;  // one draw a millisecond
        t.step();
        ASSERT_GE(t.var(0), 1);
        ASSERT_LE(t.var(0), 6);
        seen.insert(t.var(0));
    }
    EXPECT_EQ(seen.size(), 6u) << "every value of the range comes up";
    t.var(1) = 99;
    t.step(4);
    EXPECT_EQ(t.var(1), 0);
    EXPECT_GE(t.var(2), 1);
    EXPECT_LE(t.var(2), 3);
}

TEST(Random, DrawsWithinOneMillisecondAreEqualAndTheClockSeedsEachDraw) {
    FlowEngine t;
    FixedTimeClock clock;
    t.eng->plat.clock = &clock;
    Script s;
    // A wide range makes it unlikely that draws from two different milliseconds agree by chance.
    for (uint16_t v = 1; v <= 5; ++v) s.op(0x10).u16(v).op(0x2C).word(32000);
    t.start(s);
    t.step(6);  // three draws at 5000 ms
    clock.now = 5001;
    t.step(4);  // two at 5001 ms
    EXPECT_EQ(t.var(1), t.var(2));
    EXPECT_EQ(t.var(2), t.var(3));
    EXPECT_EQ(t.var(4), t.var(5));
    EXPECT_NE(t.var(3), t.var(4));
    clock.now = 5000;  // the same millisecond again gives the same draw
    t.start(Script().op(0x10).u16(9).op(0x2C).word(32000));
    t.step(2);
    EXPECT_EQ(t.var(9), t.var(1));
}

TEST(Random, RandomNumbersAreNotWrittenThrough) {
    FlowEngine t;
    t.create_save();
    // Read after create_save, so writes made while creating the save do not count against the
    // draw.
    uint32_t writes = t.eng->res.system_save.writes;
    t.start(Script().op(0x10).u16(10005).op(0x2C).word(100));
    t.step(2);
    EXPECT_NE(t.var(10005), 0);
    EXPECT_EQ(t.eng->res.system_save.writes, writes);
}

TEST(Clock, LocalTimeGoesIntoThreeVariablesAndSetsTheWorkFlag) {
    FlowEngine t;
    FixedTimeClock clock;
    t.eng->plat.clock = &clock;
    t.start(Script().op(0x37).u16(1).u16(2).u16(3));
    t.step();
    EXPECT_EQ(t.var(1), 13);
    EXPECT_EQ(t.var(2), 45);
    EXPECT_EQ(t.var(3), 7);
    EXPECT_TRUE(t.eng->game.work);
}

TEST(Clock, ElapsedTimeCountsFromTheTimerStart) {
    FlowEngine t;
    t.start(Script().op(0x38).op(0x10).u16(4).op(0x3B));
    t.eng->game.tick_time = 1000;
    t.step();
    // Elapsed time comes from tick_time, which the test moves by hand: 1234 - 1000 = 234.
    t.eng->game.tick_time = 1234;
    t.step(2);
    EXPECT_EQ(t.var(4), 234);
}

TEST(PresentBit, VariableCommandsToggleIt) {
    FlowEngine t;
    t.start(Script().op(0x10).u16(1).op(0x12).u32(1).op(0x0D));
    for (int i = 0; i < 3; ++i) {
        uint32_t before = t.eng->game.present_bit;
        t.step();
        EXPECT_EQ(t.eng->game.present_bit, 1 - before);
    }
}

}  // namespace
}  // namespace q
