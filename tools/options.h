// The options of a qtool command as one table: the parser reads a command's
// arguments against it, and the same table prints the command's --help. A
// command with subcommands (qtool mcg encode, decode, info) is a table of
// tables.
#pragma once
#include <array>
#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/result.h"

namespace q::tool {

struct OptionDef {
    const char* name;         // "--type", "-o"
    int values;               // how many values follow it; 0 for a switch
    const char* value_names;  // "N", "W H" (empty for a switch)
    const char* help;         // one line
    // A numeric option: each value is a decimal number from min to max, and the
    // parser refuses anything else naming the option. max < min: any text.
    long min = 0;
    long max = -1;

    constexpr bool numeric() const { return max >= min; }
};

struct CommandDef {
    const char* usage;                  // "qtool mcg encode IN.png -o OUT.mcg": the usage line's start
    const char* about;                  // what the command does, printed under the usage line
    std::span<const OptionDef> options;
    int min_operands = 0;               // arguments that are not options
    int max_operands = 1;               // -1: any number
};

struct ParsedOptions {
    using Given = std::pair<std::string, std::vector<std::string>>;

    std::vector<std::string> operands;
    std::map<std::string, std::vector<std::string>> given;  // an option's values; a repeated option keeps the last
    std::vector<Given> in_order;                            // every option as given, repeats included
    bool help = false;                                      // --help or -h was given: nothing else was checked

    bool has(const std::string& name) const { return given.count(name) != 0; }
    // Given with a value that is not empty: a path or name that is required
    // counts as missing when it is empty.
    bool has_text(const std::string& name) const { return has(name) && !values(name).empty() && !values(name)[0].empty(); }
    // The values of an option that was given (has() first).
    const std::vector<std::string>& values(const std::string& name) const { return given.at(name); }
    // The (last) value of a one-value option, or `fallback` when it was not given.
    std::string value_or(const std::string& name, const std::string& fallback) const {
        return has(name) ? values(name)[0] : fallback;
    }
    // Value `i` of a numeric option that was given (the parser checked its range).
    long number(const std::string& name, size_t i = 0) const { return std::stol(values(name)[i]); }
    // The first value of each time the option was given, in order.
    std::vector<std::string> every(const std::string& name) const;
};

// Reads argv[1..argc) (argv[0] is the command's own name) against the table.
// Fails with what is wrong: an unknown option, an option without its values, a
// number out of its range, too few or too many operands. "--" ends the options.
Result<ParsedOptions> parse_options(const CommandDef& def, int argc, char** argv);

// "usage: <usage> [options]", the command's description, then each option with
// its values and help.
std::string options_help(const CommandDef& def);

// A decimal number from `min` to `max`; false for anything else.
bool option_number(const std::string& text, long min, long max, long& out);

// The usual ends of parsing: the help on stdout (status 0) or the problem and
// the help on stderr under the command's name (status 2).
int print_help(const CommandDef& def);
int usage_failure(const std::string& command, const CommandDef& def, const std::string& problem);

// What a command does with the arguments it was given; returns the exit status.
using CommandRun = int (*)(const ParsedOptions&);

// Parses the arguments and runs the command with them: --help prints the help,
// a problem is said under `command` ("mcg encode") with the help (status 2).
int run_command(const std::string& command, const CommandDef& def, int argc, char** argv, CommandRun run);

struct SubcommandDef {
    const char* name;  // "encode"
    const CommandDef* def;
    CommandRun run;
};

struct CommandGroupDef {
    const char* command;  // "mcg"
    const char* about;    // what the subcommands are for, under their usage lines
    std::span<const SubcommandDef> subcommands;
};

// argv[1] names the subcommand, which runs as run_command runs it. Without a
// subcommand, or with "help", --help or -h in its place, the group's help.
int run_subcommand(const CommandGroupDef& group, int argc, char** argv);

// Every subcommand's usage line, the group's description, and where to read
// the subcommands' options.
std::string group_help(const CommandGroupDef& group);

// Two option lists as one, for commands that share some options.
template <size_t A, size_t B>
constexpr std::array<OptionDef, A + B> joined_options(const OptionDef (&a)[A], const OptionDef (&b)[B]) {
    std::array<OptionDef, A + B> all{};
    for (size_t i = 0; i < A; ++i) all[i] = a[i];
    for (size_t i = 0; i < B; ++i) all[A + i] = b[i];
    return all;
}

}  // namespace q::tool
