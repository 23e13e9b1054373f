/*
 * Reads a command's arguments against its option table and prints help from that same table.
 * Parsing looks for help first, then sorts arguments into options and operands, and counts the
 * operands last.
 */
#include "tools/options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/log.h"

namespace q::tool {
namespace {

const OptionDef* find_option(const CommandDef& def, const std::string& name) {
    for (const OptionDef& o : def.options)
        if (name == o.name) return &o;
    return nullptr;
}

bool is_help(const char* a) { return !std::strcmp(a, "--help") || !std::strcmp(a, "-h"); }

Status check_operand_count(const CommandDef& def, const ParsedOptions& p) {
    const int n = int(p.operands.size());
    if (n < def.min_operands) return Error{"missing arguments: " + std::string(def.usage)};
    if (def.max_operands >= 0 && n > def.max_operands)
        return Error{"unexpected argument '" + p.operands[size_t(def.max_operands)] + "'"};
    return {};
}

}  // namespace

Result<ParsedOptions> parse_options(const CommandDef& def, int argc, char** argv) {
    ParsedOptions p;
    // Help wins wherever it stands, even as an option's value or after "--". Callers must test
    // `help` before they use the operands, whose count is then unchecked.
    for (int i = 1; i < argc; ++i)
        if (is_help(argv[i])) {
            p.help = true;
            return p;
        }
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A lone "-" and an empty argument are operands.
        if (options_end || a.size() < 2 || a[0] != '-') {
            p.operands.push_back(a);
            continue;
        }
        if (a == "--") {
            options_end = true;
            continue;
        }
        const OptionDef* o = find_option(def, a);
        if (!o) return Error{"unknown option '" + a + "'"};
        // With argc 4 and the option at index 2, one value fits at index 3, but two would need
        // index 4.
        if (i + o->values >= argc)
            return Error{a + " takes " + (o->values == 1 ? std::string("a value") : std::to_string(o->values) + " values") +
                         " (" + o->value_names + ")"};
        std::vector<std::string>& v = p.given[a];
        // A switch stores an empty list, which is enough for has() to find it.
        v.assign(argv + i + 1, argv + i + 1 + o->values);
        i += o->values;
    }
    if (Status counted = check_operand_count(def, p); !counted) return counted.error();
    return p;
}

std::string options_help(const CommandDef& def) {
    std::string out = std::string("usage: ") + def.usage + (def.options.empty() ? "" : " [options]") + "\n";
    if (def.about && *def.about) out += std::string("\n") + def.about;
    if (def.options.empty()) return out;
    out += "\noptions:\n";
    constexpr OptionDef kHelp{"--help", 0, "", "this text"};
    // The loop runs one step past the table, and that extra step prints the --help entry without
    // reading the table.
    for (const OptionDef* o = def.options.data(); o <= def.options.data() + def.options.size(); ++o) {
        const OptionDef& opt = o == def.options.data() + def.options.size() ? kHelp : *o;
        std::string left = std::string("  ") + opt.name + (opt.values ? std::string(" ") + opt.value_names : "");
        left.resize(std::max<size_t>(left.size() + 2, 20), ' ');
        out += left + opt.help + "\n";
    }
    return out;
}

bool option_number(const std::string& text, int max, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "12x" leaves *end non-zero. Empty text
    // needs its own test because it ends at once.
    if (text.empty() || *end || v < 0 || v > max) return false;
    out = int(v);
    return true;
}

int print_help(const CommandDef& def) {
    std::fputs(options_help(def).c_str(), stdout);
    return 0;
}

int usage_failure(const char* command, const CommandDef& def, const std::string& problem) {
    log_line_for(command, problem);
    log_text("\n" + options_help(def));
    return 2;
}

}  // namespace q::tool
