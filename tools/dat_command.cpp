// qtool dat: build QUELON34.DAT from its TOML description, or describe a file.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/game_path.h"
#include "common/log.h"
#include "engine/resources/game_data_file.h"
#include "tools/commands.h"
#include "tools/dat_limits.h"
#include "tools/dat_toml.h"

namespace q::tool {
namespace {

// Runs the `dat` subcommand, turning a TOML description into a game data file or a data file back
// into TOML. cmd_dat deals with help first, then has parse_args fill an Args and hands it to build
// or dump, which read the whole input into memory, convert it through a GameDataFile and write the
// result. Status 0 means success or help, 1 a file that could not be read, converted or written,
// and 2 a wrong command line.
constexpr const char* kUsage =
    "usage: qtool dat build FILE.toml -o QUELON34.DAT [--strict]\n"
    "       qtool dat dump QUELON34.DAT [-o FILE.toml]\n"
    "\n"
    "build  makes the game data file from its description. A required key\n"
    "       that the description leaves out takes the value of the starter\n"
    "       description that `qtool new` writes (its game.toml documents every\n"
    "       key); build names each key it filled. --strict refuses instead.\n"
    "dump   writes the description of a game data file (to standard output\n"
    "       without -o). Building a dump gives back the same file bytes.\n"
    "\n"
    "The description is UTF-8 TOML: the titles, product key, font and names at\n"
    "the top level, then [settings], [text], [scenarios], [layout] (every window\n"
    "piece by name) and [tables] (names, speakers, transitions, snow, bgm).\n"
    "Strings are stored as written, so write \\S where the engine is to show a\n"
    "space that the file itself does not hold.\n";

bool read_file(const std::string& path, std::string& out) {
    std::vector<uint8_t> bytes;
    if (!read_game_file(path, bytes)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

// A failed write is logged here, with the path as fallback text when the Status carries no
// message, so callers only turn the result into an exit status.
bool write_out(const std::string& path, const void* data, size_t size) {
    Status written = write_file_atomic(path, static_cast<const uint8_t*>(data), size);
    if (written) return true;
    log_line_for("dat", written.message().empty() ? path + ": cannot be written" : written.message());
    return false;
}

struct Args {
    std::string input, output;
    bool strict = false;
};

// The input and "-o FILE" after the action. False on anything else.
bool parse_args(int argc, char** argv, Args& out) {
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-o")) {
            if (i + 1 >= argc) return false;
            // Steps over the file name so that the loop does not take it for the input. A repeated
            // -o replaces the earlier one.
            out.output = argv[++i];
        } else if (!std::strcmp(argv[i], "--strict")) {
            out.strict = true;
        } else if (argv[i][0] == '-' || !out.input.empty()) {
            // Reached by unknown options and by a second input, so a name that starts with '-'
            // cannot be the input.
            return false;
        } else {
            out.input = argv[i];
        }
    }
    return !out.input.empty();
}

int build(const Args& a) {
    if (a.output.empty()) {
        log_line_for("dat build", "-o QUELON34.DAT is required");
        log_text(kUsage);
        return 2;
    }
    std::string text, error;
    if (!read_file(a.input, text)) {
        log_line_for("dat build", a.input + ": cannot be read");
        return 1;
    }
    GameDataFile file;
    std::vector<std::string> defaulted;
    // Without --strict, missing required keys are filled and their names collected in `defaulted`;
    // with it, the first missing one ends the build with an error.
    if (!game_data_from_toml(text, a.input, file, error, DatDefaults{!a.strict, &defaulted})) {
        log_line_for("dat build", error);
        return 1;
    }
    for (const std::string& key : defaulted)
        log_line_for("dat build", a.input + ": " + key + " is missing; using the default");
    // A string that is too long only draws a warning; the build goes on and can still return 0.
    for (const std::string& warning : overlong_strings(file))
        log_line_for("dat build", a.input + ": warning: " + warning);
    std::vector<uint8_t> bytes;
    write_game_data_file(file, bytes);
    return write_out(a.output, bytes.data(), bytes.size()) ? 0 : 1;
}

int dump(const Args& a) {
    std::string bytes;
    if (!read_file(a.input, bytes)) {
        log_line_for("dat dump", a.input + ": cannot be read");
        return 1;
    }
    GameDataFile file;
    GameDataProblem problem;
    if (!read_game_data_file(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), file, &problem)) {
        log_line_for("dat dump", a.input + ": the file " + problem.describe());
        return 1;
    }
    std::string text = game_data_to_toml(file);
    if (!a.output.empty()) return write_out(a.output, text.data(), text.size()) ? 0 : 1;
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

}  // namespace

int cmd_dat(int argc, char** argv) {
    if (argc >= 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Looked for before parse_args, which would refuse these as unknown options, so `dat build
    // --help` works without an input.
    for (int i = 2; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    Args args;
    if (argc < 2 || !parse_args(argc, argv, args)) {
        log_text(kUsage);
        return 2;
    }
    if (!std::strcmp(argv[1], "build")) return build(args);
    if (!std::strcmp(argv[1], "dump")) return dump(args);
    // Gets here only with well-formed arguments, since parse_args runs before the action is looked
    // at.
    log_line_for("dat", std::string("unknown action '") + argv[1] + "'");
    log_text(kUsage);
    return 2;
}

}  // namespace q::tool
