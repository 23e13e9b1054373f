// What `qtool lint` finds in a game's sources: jumps and calls to labels or
// scenarios that do not exist, code that nothing reaches, pictures, masks,
// sounds and movies that the scripts or the game data name but the game does
// not have (and names that match only when case is ignored), texts and names
// that Shift-JIS cannot hold, save and load screens that are named but missing.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace q::tool {

struct LintFinding {
    std::string file;
    int line = 0;
    bool error = true;  // false: a warning
    std::string kind;   // "label", "scenario", "unreachable", "picture", "mask", "sound", "movie", "case", "sjis", "screen"
    std::string message;
};

// Where a game's files are: its game data description, its scenario sources
// by number, and the folders its resources come from. For a game as `qtool
// new` lays it out, lint_sources_of() fills it from the folder.
struct LintSources {
    std::filesystem::path game_toml;
    std::map<int, std::filesystem::path> scenarios;
    // Each kind's folder and the extension its files have there: sources
    // (pictures/X.png) or a built game's (MCG/X.mcg).
    struct Folder {
        std::filesystem::path dir;
        std::string ext;
    };
    Folder pictures, masks, effects, voices, music, movies;
};

LintSources lint_sources_of(const std::filesystem::path& game_dir);

// Every finding, in the order of the files and their lines.
std::vector<LintFinding> lint_game(const LintSources& sources);

}  // namespace q::tool
