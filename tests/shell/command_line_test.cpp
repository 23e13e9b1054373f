/*
 * Feeds argument lists to the command-line parser and checks the options it fills in or the error
 * it reports. The tests go through one helper that builds an argv the way a program's entry point
 * receives it. Accepted input is compared field by field, while rejected input must fail and give
 * a message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/shell/command_line.h"

namespace q {
namespace {

// Takes the arguments by value because argv needs writable char pointers. They point into this
// copy's strings, which must stay unchanged until the parser returns.
bool parse(std::vector<std::string> args, CommandLine& out, std::string& error) {
    // Cleared first, so a non-empty error can only come from this call.
    error.clear();
    std::vector<char*> argv;
    // A writable array, as a string literal cannot be bound to char*. It fills argv[0], the
    // program name.
    static char program[] = "quelon34";
    argv.push_back(program);
    for (std::string& a : args) argv.push_back(a.data());
    Status parsed = parse_command_line(int(argv.size()), argv.data(), out);
    if (!parsed) error = parsed.message();
    return parsed.ok();
}

TEST(CommandLine, HeadlessOptions) {
    CommandLine cl;
    std::string error;
    // Both spellings of a value are covered, "--events=ev.txt" and "--until 5000", along with an
    // option given twice.
    ASSERT_TRUE(parse({"--headless", "--game", "/g/0", "--events=ev.txt", "--until", "5000", "--screenshot",
                       "100:a.png", "--screenshot", "2500:dir/b.png", "--dump", "d.json"},
                      cl, error))
        << error;
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.game_dir, "/g/0");
    EXPECT_EQ(cl.events_file, "ev.txt");
    EXPECT_TRUE(cl.has_until);
    EXPECT_EQ(cl.until_ms, 5000u);
    ASSERT_EQ(cl.screenshots.size(), 2u);
    // "2500:dir/b.png" splits at the colon into the time 2500 and the file. Repeated screenshots
    // keep their order.
    EXPECT_EQ(cl.screenshots[1].ms, 2500u);
    EXPECT_EQ(cl.screenshots[1].file, "dir/b.png");
    EXPECT_EQ(cl.dump_file, "d.json");
}

TEST(CommandLine, StartTakesAScenarioAndALabel) {
    struct Case {
        const char* arg;
        int scenario;
        const char* label;
    } cases[] = {{"12", 12, ""}, {"0:title", 0, "title"}, {"120:park_2", 120, "park_2"}};
    for (const Case& c : cases) {
        CommandLine cl;
        std::string error;
        // The label is optional: "12" leaves it empty, while "120:park_2" gives scenario 120 and
        // label "park_2".
        ASSERT_TRUE(parse({"--start", c.arg}, cl, error)) << c.arg << ": " << error;
        EXPECT_EQ(cl.start_scenario, c.scenario) << c.arg;
        EXPECT_EQ(cl.start_label, c.label) << c.arg;
    }
    CommandLine none;
    std::string error;
    ASSERT_TRUE(parse({}, none, error));
    // Scenario 0 is a valid start, so -1 stands for the option not being given.
    EXPECT_EQ(none.start_scenario, -1);
}

// In a window --dump writes the state on request (SIGUSR1) instead of at the end.
TEST(CommandLine, TakesADumpFileInAWindow) {
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(parse({"--game", "g", "--dump", "state.json"}, cl, error)) << error;
    EXPECT_FALSE(cl.headless);
    EXPECT_EQ(cl.dump_file, "state.json");
}

TEST(CommandLine, RejectsBadInput) {
    // Covers an unknown option, missing values, malformed numbers and half-written pairs. "70000"
    // is well formed and fails on its size alone.
    const std::vector<std::vector<std::string>> bad = {
        {"--frobnicate"},
        {"--headless", "--until"},
        {"--headless", "--until", "12x"},
        {"--headless", "--until", "-5"},
        {"--headless", "--screenshot", "500"},
        {"--headless", "--screenshot", "abc:x.png"},
        {"--headless", "--screenshot", "500:"},
        {"--until", "500"},  // headless-only option without --headless
        {"--start", "x"},
        {"--start", "1:"},
        {"--start", "70000"},
        {"--start", ":intro"},
    };
    for (const auto& args : bad) {
        CommandLine cl;
        std::string error;
        EXPECT_FALSE(parse(args, cl, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace q
