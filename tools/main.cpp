// qtool: the toolchain that prepares game data for the engine.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/log.h"
#include "common/version.h"
#include "tools/commands.h"

namespace {

struct Subcommand {
    const char* name;
    int (*run)(int, char**);
    const char* summary;
};

constexpr Subcommand kSubcommands[] = {
    {"dat", q::tool::cmd_dat, "build or dump the game data file (QUELON34.DAT)"},
    {"register", q::tool::cmd_register, "write the installer's registry entries into a .reg file"},
    {"asm", q::tool::cmd_asm, "assemble scenario source into SEEN%04d.TXT"},
    {"disasm", q::tool::cmd_disasm, "disassemble a scenario file into source"},
    {"sound", q::tool::cmd_sound, "scramble a WAV file into a game sound file (encode) and back (decode)"},
    {"textkey", q::tool::cmd_textkey, "detect the text key of a game's scenario files"},
    {"keys", q::tool::cmd_keys, "detect a game's sound key tables and text key from its files (keys detect)"},
    {"mcg", q::tool::cmd_mcg, "encode PNG to MCG pictures and decode them back"},
    {"mask", q::tool::cmd_mask, "make transition masks from grey pictures or patterns"},
    {"cursor", q::tool::cmd_cursor, "build an animated cursor (.ANI) from PNG frames, or show one"},
    {"sysimage", q::tool::cmd_sysimage, "build the system image (QUELON34.MCG) from parts"},
    {"package", q::tool::cmd_package, "build or dump an update package (update.exe)"},
    {"glyph", q::tool::cmd_glyph, "rasterise text with the message font and show the glyphs"},
    {"new", q::tool::cmd_new, "write a small whole game (or --bare a minimal one) to start a new game from"},
    {"save", q::tool::cmd_save, "dump a slot save file (and its thumbnail) or check whether a game would load it"},
    {"build", q::tool::cmd_build, "build a game's sources (as qtool new lays them out) into an install tree"},
    {"lint", q::tool::cmd_lint, "check a game's sources: missing labels, scenarios, pictures, sounds, screens; unreachable code"},
    {"test", q::tool::cmd_test, "run a game's test cases headless and compare them with their expected files"},
};

std::string usage() {
    std::string out = "usage: qtool COMMAND [ARGS...]\n\nCommands:\n";
    for (const Subcommand& s : kSubcommands) {
        std::string name = s.name;
        name.resize(std::max<size_t>(name.size(), 10), ' ');
        out += "  " + name + " " + s.summary + "\n";
    }
    out += "\nqtool COMMAND --help shows the options of a command (and qtool COMMAND\n"
           "SUBCOMMAND --help those of a subcommand); qtool --version the version.\n";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        q::log_text(usage());
        return 2;
    }
    if (!std::strcmp(argv[1], "--version")) {
        std::puts(q::version_line("qtool").c_str());
        return 0;
    }
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "help")) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    for (const Subcommand& s : kSubcommands)
        if (!std::strcmp(argv[1], s.name)) return s.run(argc - 1, argv + 1);
    q::log_line(std::string("unknown command '") + argv[1] + "'");
    q::log_text("\n" + usage());
    return 2;
}
