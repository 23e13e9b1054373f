// The three command-line parsers (quelon34, update, qtool's option table): any
// arguments are either taken or refused with a message, never read past argv.
// The input's bytes split at NUL into up to 16 arguments.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/shell/command_line.h"
#include "tools/options.h"
#include "updater/updater_options.h"

namespace {

// Options of every kind the tools use: a value, two values, a number, a switch.
const q::tool::OptionDef kOptions[] = {
    {"-o", 1, "FILE", "the output"},
    {"--size", 2, "W H", "two numbers", 1, 4096},
    {"--level", 1, "N", "a number", 0, 100},
    {"--quiet", 0, "", "a switch"},
};
const q::tool::CommandDef kCommand = {"qtool fuzz IN [OPTIONS]", "a command", kOptions, 1, 2};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"program"};
    std::string current;
    for (size_t i = 0; i < size && args.size() < 17; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += char(data[i]);
        }
    }
    if (args.size() < 17) args.push_back(current);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int argc = int(args.size());

    q::CommandLine cl;
    q::Status engine = q::parse_command_line(argc, argv.data(), cl);
    if (!engine && engine.message().empty()) std::abort();
    q::Result<q::UpdaterOptions> updater = q::parse_updater_options(argc, argv.data());
    if (!updater && updater.message().empty()) std::abort();
    q::Result<q::tool::ParsedOptions> tool = q::tool::parse_options(kCommand, argc, argv.data());
    if (!tool && tool.message().empty()) std::abort();
    return 0;
}
