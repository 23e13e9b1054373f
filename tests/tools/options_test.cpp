// The option table a qtool command reads its arguments with and prints its
// --help from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/commands.h"
#include "tools/options.h"

namespace q::tool {
namespace {

constexpr OptionDef kOptions[] = {
    {"-o", 1, "OUT", "where to write"},
    {"--frame", 2, "W H", "the frame"},
    {"--crop", 0, "", "crop it"},
    {"--count", 1, "N", "how many", 1, 480},
    {"--size", 2, "W H", "how large", 0, 65535},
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
        {{"in", "--count", "0"}, "--count takes a number from 1 to 480, not '0'"},
        {{"in", "--count", "481"}, "--count takes a number from 1 to 480, not '481'"},
        {{"in", "--count", "3x"}, "--count takes a number from 1 to 480, not '3x'"},
        {{"in", "--count", "-5"}, "--count takes a number from 1 to 480, not '-5'"},
        {{"in", "--size", "640", "-1"}, "--size takes numbers from 0 to 65535, not '-1'"},
    };
    for (const Case& c : cases) {
        Result<ParsedOptions> p = parse(c.args);
        ASSERT_FALSE(p.ok()) << c.problem;
        EXPECT_EQ(p.message(), c.problem);
    }
}

TEST(QtoolOptions, NumericOptionsAndRepeatsKeepWhatWasGiven) {
    Result<ParsedOptions> p = parse({"--count", "1", "in", "--size", "0", "65535", "--count", "480", "-o", "a", "-o", "b"});
    ASSERT_TRUE(p.ok()) << p.message();
    EXPECT_EQ(p->number("--count"), 480) << "the last of a repeated option";
    EXPECT_EQ(p->number("--size", 0), 0);
    EXPECT_EQ(p->number("--size", 1), 65535);
    EXPECT_EQ(p->every("-o"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(p->every("--count"), (std::vector<std::string>{"1", "480"}));
    ASSERT_EQ(p->in_order.size(), 5u) << "every option in the order given";
    EXPECT_EQ(p->in_order[1].first, "--size");
    EXPECT_EQ(p->value_or("--crop", "none"), "none");
    EXPECT_EQ(p->value_or("-o", "none"), "b");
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
              "  --count N         how many\n"
              "  --size W H        how large\n"
              "  --help            this text\n");
}

TEST(QtoolOptions, NumbersAreDecimalWithinTheirRange) {
    struct Case {
        const char* text;
        long min, max;
        bool ok;
        long value;
    } cases[] = {{"0", 0, 7, true, 0},  {"7", 0, 7, true, 7},          {"8", 0, 7, false, 0},
                 {"-1", 0, 7, false, 0}, {"", 0, 7, false, 0},         {"3x", 0, 7, false, 0},
                 {"0", 1, 7, false, 0},  {"65535", 0, 65535, true, 65535}};
    for (const Case& c : cases) {
        long v = -5;
        EXPECT_EQ(option_number(c.text, c.min, c.max, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

constexpr CommandDef kEncode{"qtool thing encode IN", "Encodes.\n", kOptions, 1, 1};
constexpr CommandDef kShow{"qtool thing show FILE", "Shows.\n", {}, 1, 1};
int encoded(const ParsedOptions& p) { return p.has("--crop") ? 10 : 11; }
int shown(const ParsedOptions&) { return 12; }
constexpr SubcommandDef kSubs[] = {{"encode", &kEncode, encoded}, {"show", &kShow, shown}};
constexpr CommandGroupDef kGroup{"thing", "Things.\n", kSubs};

int run_group(std::vector<std::string> args) {
    args.insert(args.begin(), "thing");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return run_subcommand(kGroup, int(argv.size()), argv.data());
}

TEST(QtoolOptions, SubcommandsRunWithTheirOwnTables) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* out;  // on stdout (help) or stderr (problems)
    } cases[] = {
        {{"encode", "a", "--crop"}, 10, ""},
        {{"show", "a"}, 12, ""},
        {{"show", "a", "--crop"}, 2, " thing show: unknown option '--crop'"},
        {{}, 2, "thing: missing subcommand"},
        {{"paint"}, 2, "thing: unknown subcommand 'paint'"},
        {{"help"}, 0, "usage: qtool thing encode IN [options]\n       qtool thing show FILE\n\nThings.\n"},
        {{"paint", "--help"}, 0, "qtool thing SUBCOMMAND --help"},
        {{"encode", "--count", "0", "-h"}, 0, "usage: qtool thing encode IN [options]\n\nEncodes.\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = run_group(c.args);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status) << c.out;
        EXPECT_NE((status == 0 ? out : err).find(c.out), std::string::npos) << out << err;
    }
}

// A few commands' argument errors (said under the program's name, here the
// test's): each is refused with status 2 before any file is touched, naming the
// option, and the command's help follows on stderr.
TEST(QtoolOptions, CommandsRefuseBadArgumentsNamingThem) {
    using Command = int (*)(int, char**);
    struct Case {
        Command command;
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {cmd_mask, {"mask", "make", "iris", "-o", "/dev/null/m.msk", "--count", "x"},
         "mask make: --count takes a number from 1 to 480, not 'x'"},
        {cmd_mcg, {"mcg", "encode", "a.png", "-o", "/dev/null/b", "--frame", "640"},
         "mcg encode: --frame takes 2 values (W H)"},
        {cmd_register, {"register", "--product", "P", "--cd-path", "CD", "-o", "/dev/null/r", "--install-koe", "2"},
         "register: --install-koe takes a number from 0 to 1, not '2'"},
        {cmd_glyph, {"glyph", "--size", "256", "a"}, "glyph: --size takes a number from 1 to 255, not '256'"},
        {cmd_asm, {"asm", "-o", "/dev/null/o", "s.src", "--keys", "5"}, "asm: unknown option '--keys'"},
        {cmd_disasm, {"disasm", "SEEN0000.TXT", "-o"}, "disasm: -o takes a value (SOURCE)"},
        {cmd_sound, {"sound", "encode", "a.wav", "-o", "/dev/null/o", "--group", "music"},
         "sound encode: --group takes effect, voice or bgm, not 'music'"},
        {cmd_cursor, {"cursor", "build", "a.png", "--rate", "60001", "-o", "/dev/null/c"},
         "cursor build: --rate takes a number from 1 to 60000, not '60001'"},
        {cmd_save, {"save", "check", "S.SAV", "--game", "/dev/null/g", "--thumbnail", "t.png"},
         "save check: unknown option '--thumbnail'"},
        {cmd_dat, {"dat", "build", "g.toml"}, "dat build: -o QUELON34.DAT is required"},
        // A required name or path given empty counts as missing.
        {cmd_dat, {"dat", "build", "g.toml", "-o", ""}, "dat build: -o QUELON34.DAT is required"},
        {cmd_register, {"register", "--product", "", "--cd-path", "CD", "-o", "/dev/null/r"},
         "register: give one of --product NAME or --dat QUELON34.DAT"},
        {cmd_register, {"register", "--product", "P", "--cd-path", "CD", "-o", ""},
         "register: --cd-path DIR and -o FILE are required"},
        {cmd_save, {"save", "dump", "S.SAV", "--game", ""}, "save dump: missing --game DIR"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        testing::internal::CaptureStderr();
        const int status = c.command(int(argv.size()), argv.data());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 2) << c.said;
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        EXPECT_NE(err.find("\nusage: qtool " + c.args[0]), std::string::npos) << "the help follows:\n" << err;
    }
}

}  // namespace
}  // namespace q::tool
