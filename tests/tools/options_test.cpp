// The option table a qtool command reads its arguments with and prints its
// --help from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/options.h"

namespace q::tool {
namespace {

constexpr OptionDef kOptions[] = {
    {"-o", 1, "OUT", "where to write"},
    {"--frame", 2, "W H", "the frame"},
    {"--crop", 0, "", "crop it"},
};
constexpr CommandDef kCommand{"qtool thing IN", "Does a thing.\n", kOptions, 1, 1};

Result<ParsedOptions> parse(std::vector<std::string> args) {
    args.insert(args.begin(), "thing");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return parse_options(kCommand, int(argv.size()), argv.data());
}

TEST(QtoolOptions, ReadsOperandsSwitchesAndOptionValuesInAnyOrder) {
    Result<ParsedOptions> p = parse({"--frame", "640", "480", "in.png", "--crop", "-o", "a", "-o", "b"});
    ASSERT_TRUE(p.ok()) << p.message();
    EXPECT_EQ(p->operands, std::vector<std::string>{"in.png"});
    EXPECT_EQ(p->values("--frame"), (std::vector<std::string>{"640", "480"}));
    EXPECT_TRUE(p->has("--crop"));
    EXPECT_EQ(p->values("-o"), std::vector<std::string>{"b"}) << "a repeated option keeps the last";
    EXPECT_FALSE(p->help);

    Result<ParsedOptions> dashed = parse({"--", "-in.png"});
    ASSERT_TRUE(dashed.ok()) << dashed.message();
    EXPECT_EQ(dashed->operands, std::vector<std::string>{"-in.png"}) << "-- ends the options";
}

TEST(QtoolOptions, RefusesWhatTheTableDoesNotAllow) {
    struct Case {
        std::vector<std::string> args;
        std::string problem;
    } cases[] = {
        {{"in", "--bogus"}, "unknown option '--bogus'"},
        {{"in", "--frame", "640"}, "--frame takes 2 values (W H)"},
        {{"in", "-o"}, "-o takes a value (OUT)"},
        {{}, "missing arguments: qtool thing IN"},
        {{"in", "extra"}, "unexpected argument 'extra'"},
    };
    for (const Case& c : cases) {
        Result<ParsedOptions> p = parse(c.args);
        ASSERT_FALSE(p.ok()) << c.problem;
        EXPECT_EQ(p.message(), c.problem);
    }
}

TEST(QtoolOptions, HelpAnywhereWinsOverEverythingElse) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"--bogus", "-h"}, {"a", "b", "--help"}}) {
        Result<ParsedOptions> p = parse(args);
        ASSERT_TRUE(p.ok()) << p.message();
        EXPECT_TRUE(p->help);
    }
}

TEST(QtoolOptions, HelpListsTheUsageTheDescriptionAndEveryOption) {
    EXPECT_EQ(options_help(kCommand),
              "usage: qtool thing IN [options]\n"
              "\n"
              "Does a thing.\n"
              "\n"
              "options:\n"
              "  -o OUT            where to write\n"
              "  --frame W H       the frame\n"
              "  --crop            crop it\n"
              "  --help            this text\n");
}

TEST(QtoolOptions, NumbersAreDecimalWithinTheirRange) {
    struct Case {
        const char* text;
        int max;
        bool ok;
        int value;
    } cases[] = {{"0", 7, true, 0}, {"7", 7, true, 7}, {"8", 7, false, 0}, {"-1", 7, false, 0},
                 {"", 7, false, 0}, {"3x", 7, false, 0}, {"65535", 65535, true, 65535}};
    for (const Case& c : cases) {
        int v = -5;
        EXPECT_EQ(option_number(c.text, c.max, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

}  // namespace
}  // namespace q::tool
