// The options of a qtool command as one table: the parser reads a command's
// arguments against it, and the same table prints the command's --help.
#pragma once
#include <map>
#include <span>
#include <string>
#include <vector>

#include "common/result.h"

namespace q::tool {

struct OptionDef {
    const char* name;         // "--type", "-o"
    int values;               // how many values follow it; 0 for a switch
    const char* value_names;  // "N", "W H" (empty for a switch)
    const char* help;         // one line
};

struct CommandDef {
    const char* usage;                  // "qtool mcg encode IN.png -o OUT.mcg": the usage line's start
    const char* about;                  // what the command does, printed under the usage line
    std::span<const OptionDef> options;
    int min_operands = 0;               // arguments that are not options
    int max_operands = 1;               // -1: any number
};

struct ParsedOptions {
    std::vector<std::string> operands;
    std::map<std::string, std::vector<std::string>> given;  // an option's values; a repeated option keeps the last
    bool help = false;                                      // --help or -h was given: nothing else was checked

    bool has(const std::string& name) const { return given.count(name) != 0; }
    // The values of an option that was given (has() first).
    const std::vector<std::string>& values(const std::string& name) const { return given.at(name); }
};

// Reads argv[1..argc) (argv[0] is the command's own name) against the table.
// Fails with what is wrong: an unknown option, an option without its values,
// too few or too many operands. "--" ends the options.
Result<ParsedOptions> parse_options(const CommandDef& def, int argc, char** argv);

// "usage: <usage> [options]", the command's description, then each option with
// its values and help.
std::string options_help(const CommandDef& def);

// A decimal number from 0 to `max`; false for anything else.
bool option_number(const std::string& text, int max, int& out);

// The usual ends of parsing: the help on stdout (status 0) or the problem and
// the help on stderr under the command's name (status 2).
int print_help(const CommandDef& def);
int usage_failure(const char* command, const CommandDef& def, const std::string& problem);

}  // namespace q::tool
