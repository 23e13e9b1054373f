// qtool disasm: a scenario file to scenario source.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/game_path.h"
#include "tools/commands.h"
#include "tools/scenario_disassembler.h"
#include "tools/scenario_key_option.h"

namespace q::tool {
namespace {

constexpr const char* kUsage =
    "usage: qtool disasm [--key VALUE | --key-file FILE | --game DIR] [--offsets]\n"
    "                    [-o SOURCE] SEEN0000.TXT\n"
    "\n"
    "Writes scenario source that qtool asm turns back into the identical file\n"
    "(to standard output without -o). Targets of jumps and calls get labels;\n"
    "--offsets adds each command's offset as a comment. Use the game's text key\n"
    "(qtool textkey finds it) to see its message texts.\n";

}  // namespace

int cmd_disasm(int argc, char** argv) {
    KeyOption key;
    DisasmOptions options;
    std::string output, input;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        int taken = take_key_option("qtool disasm", argc, argv, i, key);
        if (taken < 0) return 2;
        if (taken) continue;
        if (!std::strcmp(arg, "-o") && i + 1 < argc) output = argv[++i];
        else if (!std::strcmp(arg, "--offsets")) options.offsets = true;
        else if (arg[0] == '-' && arg[1]) {
            std::fprintf(stderr, "qtool disasm: unknown option '%s'\n%s", arg, kUsage);
            return 2;
        } else if (input.empty()) input = arg;
        else {
            std::fprintf(stderr, "qtool disasm: one scenario file at a time\n");
            return 2;
        }
    }
    if (input.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::vector<uint8_t> bytes;
    if (!read_game_file(input, bytes)) {
        std::fprintf(stderr, "qtool disasm: %s: cannot be read\n", input.c_str());
        return 1;
    }
    options.text_key = key.key;
    std::string source, error;
    if (!disassemble_scenario(bytes, options, source, error)) {
        std::fprintf(stderr, "qtool disasm: %s: %s\n", input.c_str(), error.c_str());
        return 1;
    }
    if (output.empty()) {
        std::fwrite(source.data(), 1, source.size(), stdout);
        return 0;
    }
    if (Status written = write_file_atomic(output, reinterpret_cast<const uint8_t*>(source.data()), source.size());
        !written) {
        std::fprintf(stderr, "qtool disasm: %s: %s\n", output.c_str(), written.message().c_str());
        return 1;
    }
    return 0;
}

}  // namespace q::tool
