/*
 * Checks how the scenario assembler turns an `if` condition into tokens, and that those tokens
 * mean what the source says. condition_tokens cuts the token bytes out of an assembled command;
 * one test runs them through evaluate_expression and compares the result with the same formula in
 * C++, another compares them byte for byte. The remaining tests cover the jump target and the way
 * back to text, where the disassembler must print no needless parentheses.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/byte_reader.h"
#include "engine/script/expression.h"
#include "engine/engine.h"
#include "tools/scenario_assembler.h"
#include "tools/scenario_disassembler.h"

namespace q::tool {
namespace {

// The token bytes of `if CONDITION else end_label`.
std::vector<uint8_t> condition_tokens(const std::string& condition) {
    // The command follows the two header bytes: opcode at 2, token length at 4, jump target at 6,
    // tokens from 10. The label `out` only gives the jump somewhere to go.
    AsmResult r = assemble_scenario("    if " + condition + " else out\nout:\n", "c.qs", {});
    EXPECT_TRUE(r.errors.empty()) << condition << ": " << (r.errors.empty() ? "" : r.errors[0]);
    if (!r.errors.empty()) return {};
    size_t length = get_u16be(r.bytes.data() + 4);
    return std::vector<uint8_t>(r.bytes.begin() + 10, r.bytes.begin() + 10 + long(length));
}

struct Vars {
    // -7 matters for division and remainder, where C++ truncates towards zero: V[2] / 2 is -3 and
    // V[2] % 2 is -1, while rounding down would give -4 and 1.
    int32_t v1 = 4, v2 = -7, v3 = 3, v4 = 0, v5 = 4, v6 = 0;
};

struct ConditionCase {
    const char* source;
    std::function<int32_t(const Vars&)> expected;  // the value with C's precedence
};

TEST(AsmCondition, TheVmsLeftToRightReductionGivesThePrecedenceValue) {
    const ConditionCase cases[] = {
        {"V[5] + 3", [](const Vars& v) { return v.v5 + 3; }},
        {"V[5] == 3 || V[6] > 0", [](const Vars& v) { return int32_t(v.v5 == 3 || v.v6 > 0); }},
        {"V[1] + V[2] * V[3]", [](const Vars& v) { return v.v1 + v.v2 * v.v3; }},
        {"(V[1] + V[2]) * V[3]", [](const Vars& v) { return (v.v1 + v.v2) * v.v3; }},
        {"V[1] - V[3] - 2", [](const Vars& v) { return v.v1 - v.v3 - 2; }},
        {"V[1] - (V[3] - 2)", [](const Vars& v) { return v.v1 - (v.v3 - 2); }},
        {"V[2] / 2 % 3", [](const Vars& v) { return v.v2 / 2 % 3; }},
        {"V[2] % 2", [](const Vars& v) { return v.v2 % 2; }},
        {"V[2] / 2", [](const Vars& v) { return v.v2 / 2; }},
        {"V[1] * 2 + V[3] * 3 == 17 && V[4] != 1", [](const Vars& v) {
             return int32_t(v.v1 * 2 + v.v3 * 3 == 17 && v.v4 != 1); }},
        {"V[1] < 5 && V[2] <= -7 && V[3] >= 3 && V[4] > -1", [](const Vars& v) {
             return int32_t(v.v1 < 5 && v.v2 <= -7 && v.v3 >= 3 && v.v4 > -1); }},
        {"1 || 0 && 0", [](const Vars&) { return 1; }},  // && binds tighter: 1 || (0 && 0)
        {"-V[1] + -3", [](const Vars& v) { return -v.v1 + -3; }},
        {"!V[4] + 1", [](const Vars& v) { return int32_t(v.v4 == 0) + 1; }},
        {"V[7]", [](const Vars&) { return 0; }},
        {"42", [](const Vars&) { return 42; }},
        {"V[1] = 4 <> 0", [](const Vars& v) { return int32_t((v.v1 == 4) != 0); }},
    };
    // V[7] is left unset below, since one case expects an untouched variable to read as 0.
    auto eng = std::make_unique<Engine>();
    Vars v;
    ScriptState& s = eng->script;
    s.variables[1] = v.v1; s.variables[2] = v.v2; s.variables[3] = v.v3;
    s.variables[4] = v.v4; s.variables[5] = v.v5; s.variables[6] = v.v6;
    for (const ConditionCase& c : cases) {
        std::vector<uint8_t> tokens = condition_tokens(c.source);
        ASSERT_FALSE(tokens.empty()) << c.source;
        EXPECT_EQ(evaluate_expression(s.flow.expr, s, tokens.data(), tokens.size()), c.expected(v)) << c.source;
    }
}

TEST(AsmCondition, CompilesToFullyParenthesisedGroupsOfOneOperator) {
    // ( V5 + 3 ) end, as in the worked example.
    const std::vector<uint8_t> expected = {0x01, 0, 0, 0, 0, 0x10, 0, 0, 0, 5, 0x30, 0, 0, 0, 0,
                                           0x11, 0, 0, 0, 3, 0x02, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0};
    // Six tokens of five bytes, a kind byte followed by a big-endian 32-bit value, so V[5] ends in
    // 0, 0, 0, 5.
    EXPECT_EQ(condition_tokens("V[5] + 3"), expected);
    // A single value still stands in a group.
    const std::vector<uint8_t> single = {0x01, 0, 0, 0, 0, 0x10, 0, 0, 0, 9, 0x02, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0};
    EXPECT_EQ(condition_tokens("V[9]"), single);
    // Parentheses in the source only steer the grouping; extra pairs leave no tokens behind.
    EXPECT_EQ(condition_tokens("((V[9]))"), single);
}

TEST(AsmCondition, TheJumpIsTakenWhenTheConditionIsFalse) {
    AsmResult r = assemble_scenario("    if V[1] == V[2] else skip\n    end\nskip:\n    end\n", "c.qs", {});
    ASSERT_TRUE(r.errors.empty());
    uint32_t target = get_u32be(r.bytes.data() + 6);
    // The target counts from the start of the file, header included, and the last `end` takes the
    // final two bytes.
    EXPECT_EQ(target, r.bytes.size() - 2) << "the label after the first end";
}

TEST(AsmCondition, DisassemblyPrintsTheFewestParentheses) {
    // The last source uses the lowest 32-bit value, whose magnitude alone does not fit a signed
    // 32-bit integer.
    const char* sources[] = {
        "V[1] + V[2] * V[3]", "(V[1] + V[2]) * V[3]", "V[1] - (V[2] - V[3])", "V[1] - V[2] - V[3]",
        "V[1] == 1 || V[2] == 2 && V[3] == 3", "(V[1] == 1 || V[2] == 2) && V[3] == 3", "-5", "V[1] < -2147483648",
    };
    for (const char* src : sources) {
        // Offset 1 lies inside the header, where no command starts, so the listing shows the
        // target as a number and not as a label.
        AsmResult r = assemble_scenario(std::string("    if ") + src + " else 0x1\n", "c.qs", {});
        ASSERT_TRUE(r.errors.empty()) << src;
        Result<std::string> disassembled = disassemble_scenario(r.bytes, {});
        ASSERT_TRUE(disassembled);
        const std::string& listing = *disassembled;
        EXPECT_NE(listing.find(std::string("if ") + src + " else 0x1"), std::string::npos) << listing;
    }
}

}  // namespace
}  // namespace q::tool
