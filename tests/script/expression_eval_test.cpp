/*
 * Evaluates hand-built token lists and compares the results, first by calling the evaluator
 * directly and then through opcode 0x40 of the VM. Small helpers make the tokens, encode turns a
 * list of them into bytes with the Script builder, and eval runs those bytes against a
 * ScriptState. That state holds both the variables and the evaluator's work buffers, so
 * evaluations within one test share them. The VM tests at the end write a complete command and
 * check where the context's position lands.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/script/expression.h"
#include "engine/script/operands.h"
#include "script/flow_fixture.h"

namespace q {
namespace {

using test::FlowEngine;
using test::Script;

// Token lists in a compact form: "(", ")", a variable, a constant, an operator.
struct T {
    uint8_t type;
    // Written even for parentheses and operators, because a token takes five bytes whatever its
    // type: the type byte, then a big-endian 32-bit value.
    int32_t value = 0;
};
T open() { return {kTokOpen}; }
T close() { return {kTokClose}; }
T var(int32_t i) { return {kTokVariable, i}; }
T k(int32_t v) { return {kTokConstant, v}; }
T op(uint8_t type) { return {type}; }

// Pass with_end = false to leave off the end token, for lists that must stop at the end of their
// bytes instead.
std::vector<uint8_t> encode(const std::vector<T>& tokens, bool with_end = true) {
    Script s;
    for (const T& t : tokens) s.tok(t.type, t.value);
    if (with_end) s.tok(kTokEnd);
    // Script starts with the two header bytes of a scenario file; skipping them leaves bare
    // tokens.
    return std::vector<uint8_t>(s.bytes().begin() + 2, s.bytes().end());
}

int32_t eval(ScriptState& vars, const std::vector<uint8_t>& bytes) {
    return evaluate_expression(vars.flow.expr, vars, bytes.data(), bytes.size());
}

struct EvalFixture : ::testing::Test {
    std::unique_ptr<ScriptState> s = std::make_unique<ScriptState>();
};

TEST_F(EvalFixture, WorkedExamples) {
    s->variables[5] = 4;
    s->variables[6] = 0;
    EXPECT_EQ(eval(*s, encode({open(), var(5), op(kTokAdd), k(3), close()})), 7);
    // With V5 = 4 and V6 = 0 both comparisons give 0, so the OR gives 0; setting V6 to 1 below
    // makes the second comparison, and with it the OR, 1.
    EXPECT_EQ(eval(*s, encode({open(), open(), var(5), op(kTokEqual), k(3), close(), op(kTokOr), open(), var(6),
                               op(kTokGreater), k(0), close(), close()})),
              0);
    s->variables[6] = 1;
    EXPECT_EQ(eval(*s, encode({open(), open(), var(5), op(kTokEqual), k(3), close(), op(kTokOr), open(), var(6),
                               op(kTokGreater), k(0), close(), close()})),
              1);
}

TEST_F(EvalFixture, AGroupReducesLeftToRightWithoutPrecedence) {
    // Left to right this is (2 + 3) * 4 = 20; the next line needs its own parentheses around 3 * 4
    // to get 14. The last one is (10 - 3) - 2 = 5, where grouping from the right would give 9.
    EXPECT_EQ(eval(*s, encode({open(), k(2), op(kTokAdd), k(3), op(kTokMul), k(4), close()})), 20);
    EXPECT_EQ(eval(*s, encode({open(), k(2), op(kTokAdd), open(), k(3), op(kTokMul), k(4), close(), close()})), 14);
    EXPECT_EQ(eval(*s, encode({open(), k(10), op(kTokSub), k(3), op(kTokSub), k(2), close()})), 5);
}

// The edge rows fix the arithmetic: INT_MAX + 1 wraps to INT_MIN, division truncates toward zero
// (-7 / 2 is -3, remainder -1), a zero divisor gives 0, and INT_MIN / -1 gives INT_MIN instead of
// trapping. AND and OR take any nonzero operand as true and return 0 or 1. The last rows put bytes
// in the operator's place that give 0 for 5 and 5.
TEST_F(EvalFixture, EachOperator) {
    struct Case {
        uint8_t op;
        int32_t a, b, expected;
    } cases[] = {
        {kTokEqual, 3, 3, 1},        {kTokEqual, 3, 4, 0},         {kTokLessEqual, -5, 2, 1},
        {kTokLessEqual, 2, 2, 1},    {kTokLessEqual, 3, 2, 0},     {kTokGreaterEqual, -1, -2, 1},
        {kTokGreaterEqual, -3, -2, 0}, {kTokLess, -1, 0, 1},       {kTokLess, 0, 0, 0},
        {kTokGreater, 0, -1, 1},     {kTokGreater, -1, 0, 0},      {kTokOr, 0, 0, 0},
        {kTokOr, 0, -4, 1},          {kTokAnd, 2, 0, 0},           {kTokAnd, 2, -3, 1},
        {kTokNotEqual, 1, 2, 1},     {kTokNotEqual, 2, 2, 0},      {kTokAdd, INT_MAX, 1, INT_MIN},
        {kTokSub, 1, 3, -2},         {kTokMul, -4, 5, -20},        {kTokDiv, -7, 2, -3},
        {kTokDiv, 7, 0, 0},          {kTokDiv, INT_MIN, -1, INT_MIN}, {kTokMod, -7, 2, -1},
        {kTokMod, 7, 0, 0},          {0x28, 5, 5, 0},              {0x2F, 5, 5, 0},
        {kTokConstant, 5, 5, 0},
    };
    // The message casts the operator to int because a uint8_t would be streamed as a character.
    for (const Case& c : cases)
        EXPECT_EQ(eval(*s, encode({open(), k(c.a), op(c.op), k(c.b), close()})), c.expected)
            << std::hex << "operator 0x" << int(c.op) << std::dec << " " << c.a << ", " << c.b;
}

TEST_F(EvalFixture, VariablesReadTheirValuesAndOutOfRangeReadsZero) {
    s->variables[29999] = 8;
    EXPECT_EQ(eval(*s, encode({open(), var(29999), op(kTokMul), var(29999), close()})), 64);
    // 30000 is the first index past the variables. Adding 1 shows that the operand alone reads as
    // 0, not that the whole expression gives up with 0.
    EXPECT_EQ(eval(*s, encode({open(), var(30000), op(kTokAdd), k(1), close()})), 1);
    EXPECT_EQ(eval(*s, encode({open(), var(-1), close()})), 0);
}

TEST_F(EvalFixture, MalformedListsGiveAValueWithoutFaulting) {
    struct Case {
        const char* what;
        // For the empty case data() may be a null pointer, passed with size 0.
        std::vector<uint8_t> bytes;
        int32_t expected;
    } cases[] = {
        {"empty", {}, 0},
        {"only the end token", encode({}), 0},
        {"no end token", encode({open(), k(4), op(kTokAdd), k(5), close()}, false), 9},
        {"a cut last token", [] {
             std::vector<uint8_t> b = encode({open(), k(4), close()}, false);
             // Leaves two of the end token's five bytes; the group before it still gives its 4.
             b.push_back(kTokEnd);
             b.push_back(0);
             return b;
         }(), 4},
        {"no closing parenthesis", encode({open(), k(4), op(kTokAdd), k(5)}), 0},
        {"no opening parenthesis", encode({k(4), op(kTokAdd), k(5), close()}), 4},
        {"an empty group", encode({open(), open(), close(), op(kTokAdd), k(2), close()}), 2},
        {"operand and operator only", encode({open(), k(3), op(kTokAdd), close()}), 0},
        {"tokens after the end are ignored", [] {
             std::vector<uint8_t> b = encode({open(), k(1), close()});
             // Were the second list evaluated, its 4 would show up in place of the 1.
             std::vector<uint8_t> more = encode({open(), k(2), op(kTokAdd), k(2), close()});
             b.insert(b.end(), more.begin(), more.end());
             return b;
         }(), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(eval(*s, c.bytes), c.expected) << c.what;
}

TEST_F(EvalFixture, WorkBuffersGrowOnlyAndAreReleasedOnRequest) {
    // Fifty times "1 +" and a final 1 add up to 51, in a list far longer than the ones that
    // follow.
    std::vector<T> big = {open()};
    for (int i = 0; i < 50; ++i) {
        big.push_back(k(1));
        big.push_back(op(kTokAdd));
    }
    big.push_back(k(1));
    big.push_back(close());
    EXPECT_EQ(eval(*s, encode(big)), 51);
    const ExprToken* buffer = s->flow.expr.tokens.data();
    // The vector's size serves as the buffer's capacity, so it does not tell how many tokens the
    // last list had.
    size_t capacity = s->flow.expr.tokens.size();
    EXPECT_EQ(eval(*s, encode({open(), k(2), close()})), 2);
    EXPECT_EQ(s->flow.expr.tokens.data(), buffer) << "a smaller list reuses the buffer";
    EXPECT_EQ(s->flow.expr.tokens.size(), capacity);
    // Frees the storage, so the pointer taken above must not be used after this. The next
    // evaluation has to grow the buffer again from nothing.
    release_expression_buffers(s->flow.expr);
    EXPECT_EQ(s->flow.expr.tokens.size(), 0u);
    EXPECT_EQ(eval(*s, encode({open(), k(2), op(kTokSub), k(5), close()})), -3);
}

// 0x40 through the VM: jump to T when the value is 0, else go on after the tokens.
struct CondCase {
    const char* what;
    int32_t v1, v2;
    // True when the position must go to the target, which is when the comparison gives 0.
    bool jumps;
};

TEST(ConditionalJump, BareComparisonContinuesWhenTrueAndJumpsWhenFalse) {
    for (const CondCase& c : {CondCase{"equal", 3, 3, false}, CondCase{"unequal", 3, 4, true}}) {
        FlowEngine t;
        std::vector<uint8_t> tokens = encode({open(), var(1), op(kTokEqual), var(2), close()});
        Script s;
        // The command is the opcode, the token length in bytes (30 here: six tokens of five), the
        // target, then the tokens. Positions count the two header bytes, so the target field is at
        // 6 and the tokens start at 10.
        s.op(0x40).u16(uint16_t(tokens.size()));
        uint32_t target_at = s.pos();
        s.u32(0);
        for (uint8_t b : tokens) s.u8(b);
        uint32_t after = s.pos();
        s.op(0x10).u16(9).op(0x12).u32(1);  // not jumped: V9 <- 1
        uint32_t target = s.pos();
        s.op(0x10).u16(9).op(0x12).u32(2);  // the target: V9 <- 2
        // The target is known once the not-jumped branch has been written, so the placeholder is
        // patched afterwards.
        Script patched = s;
        patched.patch32(target_at, target);
        t.start(patched);
        t.var(1) = c.v1;
        t.var(2) = c.v2;
        t.step();
        EXPECT_EQ(t.main().position, c.jumps ? target : after) << c.what;
        // Exactly two commands, one pair of 0x10 and 0x12. Further steps after a condition that
        // did not jump would run on into the target's pair and overwrite V9 with 2.
        t.step(2);
        EXPECT_EQ(t.var(9), c.jumps ? 2 : 1) << c.what;
    }
}

TEST(ConditionalJump, TokensRunningPastTheScriptStopTheContext) {
    FlowEngine t;
    Script s;
    // The length claims 500 bytes but only 10 follow, so the command must stop the context instead
    // of reading on or leaving the position past the end.
    s.op(0x40).u16(500).u32(2).tok(kTokOpen).tok(kTokConstant, 1);
    t.start(s);
    t.step();
    EXPECT_TRUE(t.main().stopped);
    EXPECT_LE(t.main().position, t.main().length);
}

}  // namespace
}  // namespace q
