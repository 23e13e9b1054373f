#include "tools/options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/log.h"

namespace q::tool {
namespace {

const OptionSpec* find_option(const CommandSpec& spec, const std::string& name) {
    for (const OptionSpec& o : spec.options)
        if (name == o.name) return &o;
    return nullptr;
}

bool is_help(const char* a) { return !std::strcmp(a, "--help") || !std::strcmp(a, "-h"); }

Status check_operand_count(const CommandSpec& spec, const ParsedOptions& p) {
    const int n = int(p.operands.size());
    if (n < spec.min_operands) return Error{"missing arguments: " + std::string(spec.usage)};
    if (spec.max_operands >= 0 && n > spec.max_operands)
        return Error{"unexpected argument '" + p.operands[size_t(spec.max_operands)] + "'"};
    return {};
}

}  // namespace

Result<ParsedOptions> parse_options(const CommandSpec& spec, int argc, char** argv) {
    ParsedOptions p;
    for (int i = 1; i < argc; ++i)
        if (is_help(argv[i])) {
            p.help = true;
            return p;
        }
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (options_end || a.size() < 2 || a[0] != '-') {
            p.operands.push_back(a);
            continue;
        }
        if (a == "--") {
            options_end = true;
            continue;
        }
        const OptionSpec* o = find_option(spec, a);
        if (!o) return Error{"unknown option '" + a + "'"};
        if (i + o->values >= argc)
            return Error{a + " takes " + (o->values == 1 ? std::string("a value") : std::to_string(o->values) + " values") +
                         " (" + o->value_names + ")"};
        std::vector<std::string>& v = p.given[a];
        v.assign(argv + i + 1, argv + i + 1 + o->values);
        i += o->values;
    }
    if (Status counted = check_operand_count(spec, p); !counted) return counted.error();
    return p;
}

std::string options_help(const CommandSpec& spec) {
    std::string out = std::string("usage: ") + spec.usage + (spec.options.empty() ? "" : " [options]") + "\n";
    if (spec.about && *spec.about) out += std::string("\n") + spec.about;
    if (spec.options.empty()) return out;
    out += "\noptions:\n";
    constexpr OptionSpec kHelp{"--help", 0, "", "this text"};
    for (const OptionSpec* o = spec.options.data(); o <= spec.options.data() + spec.options.size(); ++o) {
        const OptionSpec& opt = o == spec.options.data() + spec.options.size() ? kHelp : *o;
        std::string left = std::string("  ") + opt.name + (opt.values ? std::string(" ") + opt.value_names : "");
        left.resize(std::max<size_t>(left.size() + 2, 20), ' ');
        out += left + opt.help + "\n";
    }
    return out;
}

bool option_number(const std::string& text, int max, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || v < 0 || v > max) return false;
    out = int(v);
    return true;
}

int print_help(const CommandSpec& spec) {
    std::fputs(options_help(spec).c_str(), stdout);
    return 0;
}

int usage_failure(const char* command, const CommandSpec& spec, const std::string& problem) {
    log_line_for(command, problem);
    log_text("\n" + options_help(spec));
    return 2;
}

}  // namespace q::tool
