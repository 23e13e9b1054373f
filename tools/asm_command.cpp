// qtool asm: scenario source to a scenario file.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/game_path.h"
#include "common/log.h"
#include "engine/script/catalogue.h"
#include "tools/commands.h"
#include "tools/scenario_assembler.h"
#include "tools/scenario_key_option.h"

namespace q::tool {
namespace {

constexpr const char* kUsage =
    "usage: qtool asm [--key VALUE | --key-file FILE | --game DIR] -o SEEN0000.TXT SOURCE\n"
    "       qtool asm --commands\n"
    "\n"
    "Assembles scenario source (UTF-8, see docs/scenario_language.md) into a\n"
    "scenario file. Message texts and speaker names are scrambled with the text\n"
    "key: the built-in one, or the game's (--game reads DIR/QUELON34.KEY when it\n"
    "exists). Errors are given as FILE:LINE:COLUMN: message. --commands lists\n"
    "every command with its opcode and operands.\n";

// Source spelling of an operand form, for the command list.
const char* operand_spelling(Operand form) {
    // There is no default case, so a compiler that warns about unhandled enum values points out a
    // new operand form without a spelling. None leaves the switch and gives the empty string.
    switch (form) {
        case Operand::Byte: return "byte";
        case Operand::ByteOne: return "byte1";
        case Operand::Word: return "word";
        case Operand::WordOne: return "word1";
        case Operand::Dword: return "dword";
        case Operand::Hundredths: return "hundredths";
        case Operand::String: return "\"string\"";
        case Operand::Raw8: return "raw8";
        case Operand::Raw16: return "raw16";
        case Operand::Raw32: return "raw32";
        case Operand::Var: return "V[i]";
        case Operand::Target: return "label";
        case Operand::MessageNo: return "[message]";
        case Operand::Text: return "\"text\"";
        case Operand::Name: return "\"name\"";
        case Operand::Condition: return "CONDITION else label";
        case Operand::Choices: return "width, [\"item\", ...]";
        case Operand::CommitFlags: return "[flag, ...]";
        case Operand::KeyFrames: return "raw8, [(dword x, dword y, dword depth, raw8, hundredths, raw8, hundredths, "
                                        "raw8, hundredths, dword time), ...]";
        case Operand::FrameFiles: return "[\"file\", ...]";
        case Operand::FrameSteps: return "[(word1 frame, dword time), ...]";
        case Operand::ViewPath: return "raw8, [(dword x, dword row, dword ms), ...]";
        case Operand::None: break;
    }
    return "";
}

void list_commands() {
    std::printf("# Every command: opcode, name and operands as written in source, what it does.\n"
                "# \"(operands only)\": this engine reads the command's operands and goes on,\n"
                "# but does not yet do what the command does; scenarios using it still run.\n");
    for (const CommandInfo& c : kCatalogue) {
        std::string line = c.mnemonic;
        // The first operand follows the mnemonic after a space, later ones after a comma, as in
        // "name byte, word".
        for (int i = 0; i < c.operand_count; ++i)
            line += std::string(i ? ", " : " ") + operand_spelling(c.operands[size_t(i)]);
        // The command is padded to 60 columns so that the descriptions line up; a longer one is
        // printed in full and pushes its description to the right.
        std::printf("0x%04X  %-60s %s%s\n", c.opcode, line.c_str(), c.name, c.live ? "" : " (operands only)");
    }
}

}  // namespace

// Returns 0 when the scenario is written or a help text was asked for, 1 when reading, assembling
// or writing fails, and 2 for wrong arguments. The output file is touched only in the last step.
int cmd_asm(int argc, char** argv) {
    KeyOption key;
    std::string output, source;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Help and the command list act as soon as the loop reaches them, so arguments after them
        // are not looked at, while a wrong argument before them still ends the command.
        if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!std::strcmp(arg, "--commands")) {
            list_commands();
            return 0;
        }
        // The key options get the first look at each argument; otherwise they would end up in the
        // unknown option branch below. A negative result is an error, 0 means the argument is not
        // a key option, and any other value means it has been dealt with.
        int taken = take_key_option("asm", argc, argv, i, key);
        if (taken < 0) return 2;
        if (taken) continue;
        // A final -o without a value fails the argc test and is reported as an unknown option.
        // When -o is given twice, the last one counts.
        if (!std::strcmp(arg, "-o") && i + 1 < argc) output = argv[++i];
        else if (arg[0] == '-' && arg[1]) {
            log_line_for("asm", std::string("unknown option '") + arg + "'");
            log_text(kUsage);
            // A lone "-" also gets here, since the option test wants a character after the dash,
            // and is taken as a file name. A second source reaches the branch below.
            return 2;
        } else if (source.empty()) source = arg;
        else {
            log_line_for("asm", "one source file at a time");
            return 2;
        }
    }
    if (source.empty() || output.empty()) {
        log_text(kUsage);
        return 2;
    }
    std::vector<uint8_t> text;
    if (!read_game_file(source, text)) {
        log_line_for("asm", source + ": cannot be read");
        return 1;
    }
    // The view points into `text` without copying, so the vector must stay alive and unchanged
    // during the call. The source name goes along for the positions in error messages.
    AsmResult r = assemble_scenario(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                                    source, AsmOptions{key.key});
    // All the errors are listed, not just the first, and nothing is written, so a scenario from an
    // earlier run stays as it was.
    if (!r.errors.empty()) {
        for (const std::string& e : r.errors) log_text(e);
        return 1;
    }
    // A Status is true on success. Declaring it inside the if keeps it in reach for the message.
    if (Status written = write_file_atomic(output, r.bytes.data(), r.bytes.size()); !written) {
        log_line_for("asm", output + ": " + written.message());
        return 1;
    }
    return 0;
}

}  // namespace q::tool
