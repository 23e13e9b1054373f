// qtool asm: scenario source to a scenario file.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/game_path.h"
#include "tools/commands.h"
#include "tools/scenario_assembler.h"
#include "tools/scenario_key_option.h"

namespace q::tool {
namespace {

constexpr const char* kUsage =
    "usage: qtool asm [--key VALUE | --key-file FILE | --game DIR] -o SEEN0000.TXT SOURCE\n"
    "\n"
    "Assembles scenario source (UTF-8, see docs/scenario_language.md) into a\n"
    "scenario file. Message texts and speaker names are scrambled with the text\n"
    "key: the built-in one, or the game's (--game reads DIR/QUELON34.KEY when it\n"
    "exists). Errors are given as FILE:LINE:COLUMN: message.\n";

}  // namespace

int cmd_asm(int argc, char** argv) {
    KeyOption key;
    std::string output, source;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        int taken = take_key_option("qtool asm", argc, argv, i, key);
        if (taken < 0) return 2;
        if (taken) continue;
        if (!std::strcmp(arg, "-o") && i + 1 < argc) output = argv[++i];
        else if (arg[0] == '-' && arg[1]) {
            std::fprintf(stderr, "qtool asm: unknown option '%s'\n%s", arg, kUsage);
            return 2;
        } else if (source.empty()) source = arg;
        else {
            std::fprintf(stderr, "qtool asm: one source file at a time\n");
            return 2;
        }
    }
    if (source.empty() || output.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::vector<uint8_t> text;
    if (!read_game_file(source, text)) {
        std::fprintf(stderr, "qtool asm: %s: cannot be read\n", source.c_str());
        return 1;
    }
    AsmResult r = assemble_scenario(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                                    source, AsmOptions{key.key});
    if (!r.errors.empty()) {
        for (const std::string& e : r.errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    std::string error;
    if (!write_file_atomic(output, r.bytes.data(), r.bytes.size(), &error)) {
        std::fprintf(stderr, "qtool asm: %s: %s\n", output.c_str(), error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace q::tool
