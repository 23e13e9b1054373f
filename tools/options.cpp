/*
 * Parses command lines against tables of options and writes the help from the same tables, so the
 * two agree. run_command is the way in for one command: it parses, then prints the help, reports a
 * usage error with status 2, or calls the command's function. run_subcommand picks a subcommand
 * from a group and hands the rest of the line to run_command. A command's function therefore
 * starts only with known options, numbers in range and a permitted count of operands.
 */
#include "tools/options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/log.h"

namespace q::tool {
namespace {

// Names match as a whole: there are no shortened names and no --name=value form.
const OptionDef* find_option(const CommandDef& def, const std::string& name) {
    for (const OptionDef& o : def.options)
        if (name == o.name) return &o;
    return nullptr;
}

bool is_help(const char* a) { return !std::strcmp(a, "--help") || !std::strcmp(a, "-h"); }

// Starts at 1 because argv[0] is the command's own name.
bool asks_for_help(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (is_help(argv[i])) return true;
    return false;
}

Status check_operand_count(const CommandDef& def, const ParsedOptions& p) {
    const int n = int(p.operands.size());
    if (n < def.min_operands) return Error{"missing arguments: " + std::string(def.usage)};
    // A negative maximum means no limit. With a maximum of 1, operands[1] is the first one too
    // many and is the one named.
    if (def.max_operands >= 0 && n > def.max_operands)
        return Error{"unexpected argument '" + p.operands[size_t(def.max_operands)] + "'"};
    return {};
}

std::string wanted_values(const OptionDef& o) {
    return o.values == 1 ? std::string("a value") : std::to_string(o.values) + " values";
}

// The values of a numeric option each within its range.
Status check_numbers(const OptionDef& o, const std::vector<std::string>& values) {
    long ignored = 0;
    for (const std::string& v : values)
        if (!option_number(v, o.min, o.max, ignored))
            return Error{std::string(o.name) + " takes " + (o.values == 1 ? "a number" : "numbers") + " from " +
                         std::to_string(o.min) + " to " + std::to_string(o.max) + ", not '" + v + "'"};
    return {};
}

// The option at argv[i] with its values; moves i past them.
Status take_option(const CommandDef& def, int argc, char** argv, int& i, ParsedOptions& p) {
    const std::string a = argv[i];
    const OptionDef* o = find_option(def, a);
    if (!o) return Error{"unknown option '" + a + "'"};
    // argv[i + values] is the last value needed. With argc 4 and a one-value option at 3, 3 + 1 >=
    // 4 reports the value as missing.
    if (i + o->values >= argc) return Error{a + " takes " + wanted_values(*o) + " (" + o->value_names + ")"};
    // Values are taken without looking at their first character, so a negative number can follow
    // an option.
    std::vector<std::string> values(argv + i + 1, argv + i + 1 + o->values);
    // Leaves i on the last value; the loop in parse_options then steps to the next argument.
    i += o->values;
    if (o->numeric())
        if (Status in_range = check_numbers(*o, values); !in_range) return in_range;
    // Stores a copy first, as the next line moves values away. A repeated option keeps only its
    // last values here, while in_order keeps each occurrence for every().
    p.given[a] = values;
    p.in_order.emplace_back(a, std::move(values));
    return {};
}

std::string usage_line(const CommandDef& def) {
    return std::string(def.usage) + (def.options.empty() ? "" : " [options]");
}

}  // namespace

// Gives the first value of each occurrence, in command-line order, and an empty string for an
// occurrence without values.
std::vector<std::string> ParsedOptions::every(const std::string& name) const {
    std::vector<std::string> out;
    for (const Given& g : in_order)
        if (g.first == name) out.push_back(g.second.empty() ? std::string() : g.second[0]);
    return out;
}

Result<ParsedOptions> parse_options(const CommandDef& def, int argc, char** argv) {
    ParsedOptions p;
    // Looked for before parsing, so help is given even when the rest of the line is wrong.
    if (asks_for_help(argc, argv)) {
        p.help = true;
        return p;
    }
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A lone - is an operand. After -- everything is, even a second --, because options_end is
        // tested first; an operand such as -x needs the -- before it.
        if (options_end || a.size() < 2 || a[0] != '-') p.operands.push_back(a);
        else if (a == "--") options_end = true;
        else if (Status taken = take_option(def, argc, argv, i, p); !taken) return taken.error();
    }
    // Counted after the loop, since operands may stand before, between and after the options.
    if (Status counted = check_operand_count(def, p); !counted) return counted.error();
    return p;
}

std::string options_help(const CommandDef& def) {
    std::string out = "usage: " + usage_line(def) + "\n";
    if (def.about && *def.about) out += std::string("\n") + def.about;
    if (def.options.empty()) return out;
    constexpr OptionDef kHelp{"--help", 0, "", "this text"};
    std::vector<const OptionDef*> rows;
    for (const OptionDef& o : def.options) rows.push_back(&o);
    rows.push_back(&kHelp);
    auto left = [](const OptionDef& o) {
        return std::string("  ") + o.name + (o.values ? std::string(" ") + o.value_names : "");
    };
    size_t column = 20;  // the helps start in one column, after the longest option
    // At least two spaces follow the longest option: a left part of 25 characters puts the helps
    // at column 27.
    for (const OptionDef* o : rows) column = std::max(column, left(*o).size() + 2);
    out += "\noptions:\n";
    for (const OptionDef* o : rows) {
        std::string line = left(*o);
        line.resize(column, ' ');
        out += line + o->help + "\n";
    }
    return out;
}

bool option_number(const std::string& text, long min, long max, long& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The empty text needs its own test, because strtol stops at its end as for a good number.
    // *end refuses leftovers such as 12x. out is written only on success.
    if (text.empty() || *end || v < min || v > max) return false;
    out = v;
    return true;
}

int print_help(const CommandDef& def) {
    std::fputs(options_help(def).c_str(), stdout);
    return 0;
}

int usage_failure(const std::string& command, const CommandDef& def, const std::string& problem) {
    log_line_for(command, problem);
    log_text("\n" + options_help(def));
    return 2;
}

int run_command(const std::string& command, const CommandDef& def, int argc, char** argv, CommandRun run) {
    Result<ParsedOptions> parsed = parse_options(def, argc, argv);
    if (!parsed) return usage_failure(command, def, parsed.message());
    if (parsed->help) return print_help(def);
    return run(*parsed);
}

std::string group_help(const CommandGroupDef& group) {
    std::string out;
    // The spaces are as wide as "usage: ", so the subcommands' lines stand under each other.
    for (const SubcommandDef& s : group.subcommands)
        out += (out.empty() ? "usage: " : "       ") + usage_line(*s.def) + "\n";
    if (group.about && *group.about) out += std::string("\n") + group.about;
    out += std::string("\nqtool ") + group.command + " SUBCOMMAND --help describes a subcommand and its options.\n";
    return out;
}

int run_subcommand(const CommandGroupDef& group, int argc, char** argv) {
    const std::string sub = argc >= 2 ? argv[1] : "";
    if (sub == "help" || (argc >= 2 && is_help(argv[1]))) {
        std::fputs(group_help(group).c_str(), stdout);
        return 0;
    }
    // Drops one argument, so the subcommand's name becomes the argv[0] that the parser skips.
    for (const SubcommandDef& s : group.subcommands)
        if (sub == s.name) return run_command(std::string(group.command) + " " + s.name, *s.def, argc - 1, argv + 1, s.run);
    // Reached only when no subcommand matched; a known one answers --help itself in run_command.
    if (asks_for_help(argc, argv)) {
        std::fputs(group_help(group).c_str(), stdout);
        return 0;
    }
    log_line_for(group.command, sub.empty() ? std::string("missing subcommand") : "unknown subcommand '" + sub + "'");
    log_text("\n" + group_help(group));
    return 2;
}

}  // namespace q::tool
