// Every qtool command and subcommand answers --help from its own table, and
// refuses an option it does not know with status 2.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace q {
namespace {

// Runs qtool as a child process and compares what its help texts say with what its commands do.
// The list of commands comes from the top-level help, and a group's subcommands come from the
// usage lines of its own help, so a new command is covered without editing the test. Each name
// found is run once with --help and once with an unknown option. Minimum counts guard against a
// parse that finds too little and so checks nothing.
test::ProgramResult qtool(std::vector<std::string> args) {
    test::ProgramRun run;
    run.program = test::program_path("qtool");
    run.args = std::move(args);
    return test::run_program(run);
}

// A blank line comes back as an empty string, which command_names() relies on to see the end of
// the list.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The command names of `qtool --help`: the lines under "Commands:".
std::vector<std::string> command_names() {
    std::vector<std::string> names;
    bool listing = false;
    for (const std::string& line : lines_of(qtool({"--help"}).out)) {
        // An entry is indented by two spaces and its name runs to the next space: in "  save  ..."
        // the space is found at 6, so four characters are taken from 2.
        if (line == "Commands:") listing = true;
        else if (listing && line.empty()) break;
        else if (listing) names.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    return names;
}

// The usage lines at the top of a help ("usage: X", "       Y"), without their lead.
std::vector<std::string> usage_lines(const std::string& help) {
    std::vector<std::string> usages;
    for (const std::string& line : lines_of(help)) {
        // Both leads are seven characters long, so one substr(7) strips either. An indented line
        // counts only after a first usage line.
        if (line.rfind("usage: ", 0) == 0 || (!usages.empty() && line.rfind("       ", 0) == 0)) usages.push_back(line.substr(7));
        else break;
    }
    return usages;
}

void expect_help_and_refusal(const std::vector<std::string>& words) {
    std::vector<std::string> help_args = words, bad_args = words;
    help_args.push_back("--help");
    bad_args.push_back("--no-such-option");
    const std::string name = "qtool " + words[0] + (words.size() > 1 ? " " + words[1] : "");
    test::ProgramResult help = qtool(help_args);
    EXPECT_EQ(help.status, 0) << name << ": " << help.err;
    EXPECT_EQ(help.out.rfind("usage: " + name, 0), 0u) << help.out;
    test::ProgramResult bad = qtool(bad_args);
    EXPECT_EQ(bad.status, 2) << name;
    EXPECT_TRUE(bad.out.empty()) << name << " printed on stdout: " << bad.out;
    EXPECT_EQ(bad.err.rfind(name, 0), 0u) << "said under the command's name: " << bad.err;
    // The leading newline demands that the usage starts a later line, below the error message.
    EXPECT_NE(bad.err.find("\nusage: "), std::string::npos) << "the help follows: " << bad.err;
}

TEST(QtoolHelp, EveryCommandAndSubcommandAnswersFromItsTable) {
    const std::vector<std::string> commands = command_names();
    ASSERT_GE(commands.size(), 16u) << qtool({"--help"}).out;
    size_t subcommands = 0;
    for (const std::string& command : commands) {
        expect_help_and_refusal({command});
        const std::string help = qtool({command, "--help"}).out;
        // The placeholder in the help text is what tells a group from a plain command.
        if (help.find("SUBCOMMAND --help") == std::string::npos) continue;
        // A group: each usage line names a subcommand, whose own help starts with it.
        for (const std::string& usage : usage_lines(help)) {
            std::istringstream words(usage);
            std::string qtool_word, command_word, sub;
            words >> qtool_word >> command_word >> sub;
            expect_help_and_refusal({command, sub});
            const std::vector<std::string> own = usage_lines(qtool({command, sub, "--help"}).out);
            // Fatal on a mismatch, because own[0] is read next.
            ASSERT_EQ(own.size(), 1u) << command << " " << sub;
            EXPECT_EQ(own[0], usage) << "the group lists the subcommand's own usage line";
            ++subcommands;
        }
    }
    EXPECT_GE(subcommands, 18u) << "the groups and their subcommands were found";
}

}  // namespace
}  // namespace q
