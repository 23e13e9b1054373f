// qtool disasm: a scenario file to scenario source.
#include <cstdio>
#include <string>
#include <vector>

#include "common/game_path.h"
#include "common/log.h"
#include "tools/commands.h"
#include "tools/options.h"
#include "tools/scenario_disassembler.h"
#include "tools/scenario_key_option.h"

namespace q::tool {
namespace {

constexpr OptionDef kOwnOptions[] = {
    {"-o", 1, "SOURCE", "the source file to write (default: standard output)"},
    {"--offsets", 0, "", "add each command's offset as a comment"},
};
constexpr auto kOptions = joined_options(kKeyOptions, kOwnOptions);
constexpr CommandDef kCommand{
    "qtool disasm SEEN0000.TXT",
    "Writes scenario source that qtool asm turns back into the identical file.\n"
    "Targets of jumps and calls get labels. Use the game's text key (qtool textkey\n"
    "finds it) to see its message texts.\n",
    kOptions, 1, 1};

// The exit status is 2 when the key options cannot be read, 1 when reading, disassembling or
// writing fails, and 0 otherwise; each failure is logged under "disasm".
int run_disasm(const ParsedOptions& p) {
    KeyOption key;
    if (Status st = read_key_options(p, key); !st) {
        log_line_for("disasm", st.message());
        return 2;
    }
    DisasmOptions options;
    options.offsets = p.has("--offsets");
    const std::string& input = p.operands[0];
    // An empty name doubles as "no -o given", so an empty SOURCE would also select standard
    // output.
    const std::string output = p.value_or("-o", "");
    std::vector<uint8_t> bytes;
    if (Status read = read_game_file(input, bytes); !read) {
        log_line_for("disasm", read.message());
        return 1;
    }
    options.text_key = key.key;
    // The whole listing is built in memory before any output starts, so a scenario that fails to
    // disassemble prints nothing and leaves an existing SOURCE file as it was.
    Result<std::string> listing = disassemble_scenario(bytes, options);
    if (!listing) {
        log_line_for("disasm", input + ": " + listing.message());
        return 1;
    }
    const std::string& source = *listing;
    if (output.empty()) {
        // Written by length rather than as a C string, so a zero byte in the listing would not cut
        // it short.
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

}  // namespace

int cmd_disasm(int argc, char** argv) { return run_command("disasm", kCommand, argc, argv, run_disasm); }

}  // namespace q::tool
