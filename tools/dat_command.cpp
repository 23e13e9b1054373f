// qtool dat: build QUELON34.DAT from its TOML description, or describe a file.
#include <cstdio>
#include <string>
#include <vector>

#include "common/game_path.h"
#include "common/log.h"
#include "engine/resources/game_data_file.h"
#include "tools/commands.h"
#include "tools/dat_limits.h"
#include "tools/dat_toml.h"
#include "tools/options.h"

namespace q::tool {
namespace {

// Converts between the TOML description and the binary game data file, with a GameDataFile in
// memory as the meeting point. run_build parses text into one and serialises it; run_dump loads
// one from bytes and prints it as text. Both load their input whole through read_file and write
// files through write_out, which logs its own failures, so the callers only turn its answer into
// an exit status.
constexpr OptionDef kBuildOptions[] = {
    {"-o", 1, "QUELON34.DAT", "the game data file to write (required)"},
    {"--strict", 0, "", "refuse a description that leaves out a required key"},
};
constexpr CommandDef kBuildCommand{
    "qtool dat build FILE.toml -o QUELON34.DAT",
    "Makes the game data file from its description. A required key that the\n"
    "description leaves out takes the value of the starter description that\n"
    "`qtool new` writes (its game.toml documents every key); build names each key\n"
    "it filled. --strict refuses instead.\n",
    kBuildOptions, 1, 1};

constexpr OptionDef kDumpOptions[] = {
    {"-o", 1, "FILE.toml", "where to write the description (default: standard output)"},
};
constexpr CommandDef kDumpCommand{
    "qtool dat dump QUELON34.DAT",
    "Writes the description of a game data file. Building a dump gives back the\n"
    "same file bytes.\n",
    kDumpOptions, 1, 1};

// Declared ahead because kSubcommands takes the addresses of both functions before their bodies
// appear.
int run_build(const ParsedOptions& p);
int run_dump(const ParsedOptions& p);

constexpr SubcommandDef kSubcommands[] = {
    {"build", &kBuildCommand, run_build},
    {"dump", &kDumpCommand, run_dump},
};
constexpr CommandGroupDef kGroup{
    "dat",
    "build makes the game data file (QUELON34.DAT) from its description, dump\n"
    "writes the description of a file. The description is UTF-8 TOML: the titles,\n"
    "product key, font and names at the top level, then [settings], [text],\n"
    "[scenarios], [layout] (every window piece by name) and [tables] (names,\n"
    "speakers, transitions, snow, bgm). Strings are stored as written, so write \\S\n"
    "where the engine is to show a space that the file itself does not hold.\n",
    kSubcommands};

Status read_file(const std::string& path, std::string& out) {
    std::vector<uint8_t> bytes;
    Q_TRY(read_game_file(path, bytes));
    // A std::string holds zero bytes as well as text, so the one helper serves the description and
    // the binary file alike. Q_TRY has already returned on a read error, leaving out unchanged.
    out.assign(bytes.begin(), bytes.end());
    return {};
}

bool write_out(const std::string& path, const void* data, size_t size) {
    Status written = write_file_atomic(path, static_cast<const uint8_t*>(data), size);
    if (written) return true;
    log_line_for("dat", written.message().empty() ? path + ": cannot be written" : written.message());
    return false;
}

int run_build(const ParsedOptions& p) {
    if (!p.has_text("-o")) return usage_failure("dat build", kBuildCommand, "-o QUELON34.DAT is required");
    const std::string& input = p.operands[0];
    std::string text;
    if (Status read = read_file(input, text); !read) {
        log_line_for("dat build", read.message());
        return 1;
    }
    std::vector<std::string> defaulted;
    // Without --strict, fill is true and the parser appends the dotted name of each key it fills
    // to defaulted. The temporary DatDefaults lives until the call returns, which is as long as
    // the parser's Reader needs its reference to it.
    Result<GameDataFile> described = game_data_from_toml(text, input, DatDefaults{!p.has("--strict"), &defaulted});
    if (!described) {
        log_line_for("dat build", described.message());
        return 1;
    }
    const GameDataFile& file = *described;
    for (const std::string& key : defaulted)
        log_line_for("dat build", input + ": " + key + " is missing; using the default");
    // Overlong strings only cause warnings: the build goes on and can still return 0.
    for (const std::string& warning : overlong_strings(file))
        log_line_for("dat build", input + ": warning: " + warning);
    std::vector<uint8_t> bytes;
    write_game_data_file(file, bytes);
    return write_out(p.values("-o")[0], bytes.data(), bytes.size()) ? 0 : 1;
}

int run_dump(const ParsedOptions& p) {
    const std::string& input = p.operands[0];
    std::string bytes;
    if (Status read = read_file(input, bytes); !read) {
        log_line_for("dat dump", read.message());
        return 1;
    }
    GameDataFile file;
    // The log text puts "the file " before the reader's message, so messages from
    // read_game_data_file have to read on from those words.
    if (Status read = read_game_data_file(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), file); !read) {
        log_line_for("dat dump", input + ": the file " + read.message());
        return 1;
    }
    std::string text = game_data_to_toml(file);
    if (p.has_text("-o")) return write_out(p.values("-o")[0], text.data(), text.size()) ? 0 : 1;
    // Written by length, so a percent sign in the description is plain text and nothing is added
    // at the end.
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

}  // namespace

int cmd_dat(int argc, char** argv) { return run_subcommand(kGroup, argc, argv); }

}  // namespace q::tool
