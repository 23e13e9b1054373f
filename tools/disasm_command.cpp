// qtool disasm: a scenario file to scenario source.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/game_path.h"
#include "common/log.h"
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

// Returns 0 on success or after --help, 1 when a file cannot be read, disassembled or written, and
// 2 for a wrong command line.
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
        // Key options are offered to the shared parser first: a negative result ends the command,
        // any other non-zero result means the argument is dealt with, and zero leaves it to the
        // tests below.
        int taken = take_key_option("disasm", argc, argv, i, key);
        if (taken < 0) return 2;
        if (taken) continue;
        // An -o with nothing after it fails this test and ends up as an unknown option. A lone "-"
        // is no option, since arg[1] is then zero, and is taken as the input name.
        if (!std::strcmp(arg, "-o") && i + 1 < argc) output = argv[++i];
        else if (!std::strcmp(arg, "--offsets")) options.offsets = true;
        else if (arg[0] == '-' && arg[1]) {
            log_line_for("disasm", std::string("unknown option '") + arg + "'");
            log_text(kUsage);
            return 2;
        } else if (input.empty()) input = arg;
        else {
            log_line_for("disasm", "one scenario file at a time");
            return 2;
        }
    }
    if (input.empty()) {
        log_text(kUsage);
        return 2;
    }
    std::vector<uint8_t> bytes;
    if (!read_game_file(input, bytes)) {
        log_line_for("disasm", input + ": cannot be read");
        return 1;
    }
    // Set only after the loop, so the key may stand before or after the file name.
    options.text_key = key.key;
    std::string source, error;
    if (!disassemble_scenario(bytes, options, source, error)) {
        log_line_for("disasm", input + ": " + error);
        return 1;
    }
    if (output.empty()) {
        // Writes by length and returns here, so no file is created without -o.
        std::fwrite(source.data(), 1, source.size(), stdout);
        return 0;
    }
    if (Status written = write_file_atomic(output, reinterpret_cast<const uint8_t*>(source.data()), source.size());
        !written) {
        log_line_for("disasm", output + ": " + written.message());
        return 1;
    }
    return 0;
}

}  // namespace q::tool
