// qtool lint: a game's sources checked for what would go wrong in play.
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "common/log.h"
#include "tools/commands.h"
#include "tools/lint_checks.h"
#include "tools/options.h"

namespace q::tool {
namespace {

namespace fs = std::filesystem;

// The number after each name is how many arguments the option takes. N:FILE counts as one
// argument, so run_lint splits it itself.
constexpr OptionDef kOptions[] = {
    {"--json", 0, "", "print the findings as a JSON array (file, line, severity, kind, message)"},
    {"--data", 1, "FILE.toml", "the game data description (default DIR/game.toml)"},
    {"--scenario", 1, "N:FILE", "scenario N's source is FILE (repeatable; beside DIR's story.src and seenNNNN.src)"},
    {"--game", 1, "DISC0", "look for pictures, masks, sounds and movies in a built game's folders instead"},
};
// The closing 1, 1 are the least and most operands: run_lint reads operands[0] without a test
// because the parser has already insisted on exactly one DIR.
constexpr CommandDef kCommand{
    "qtool lint DIR",
    "Checks the game whose sources are in DIR (as qtool new lays them out) and\n"
    "prints FILE:LINE: error|warning: what, for\n"
    "  jumps, calls and conditions to labels a file does not have, scenario calls\n"
    "  and jumps to scenarios the game does not have (errors);\n"
    "  code after an end, return or jump that no label reaches (warnings);\n"
    "  pictures, masks, sounds and movies that the scripts or game.toml name but\n"
    "  the game does not have (errors), or has only in another case (warnings);\n"
    "  texts and names that Shift-JIS cannot hold (errors);\n"
    "  save and load screens that game.toml names but the game does not have,\n"
    "  unless the title forbids saving and nothing allows it (errors).\n"
    "Prints nothing for a clean game. Exit status 1 with any error, 0 with\n"
    "warnings only.\n",
    kOptions, 1, 1};

// Replaces only the resource folders; the game description and the scenarios still come from DIR.
// Voices and music lie beside the disc folder, not in it: for install/0 the pictures are in
// install/0/MCG and the voices in install/CD/KOE.
void use_built_game(LintSources& s, const fs::path& disc0) {
    s.pictures = {disc0 / "MCG", ".mcg"};
    s.masks = {disc0 / "MSK", ".msk"};
    s.effects = {disc0 / "MSE", ".MSE"};
    s.voices = {disc0.parent_path() / "CD" / "KOE", ".KOE"};
    s.music = {disc0.parent_path() / "CD" / "BGM", ".BGM"};
    s.movies = {disc0 / "Mov", ""};
}

int run_lint(const ParsedOptions& p) {
    LintSources s = lint_sources_of(p.operands[0]);
    if (p.has_text("--data")) s.game_toml = p.values("--data")[0];
    for (const std::string& v : p.every("--scenario")) {
        // The first colon splits, so a path may hold colons of its own: 3:C:/a.src gives scenario
        // 3 and C:/a.src.
        const size_t colon = v.find(':');
        long n = 0;
        if (colon == std::string::npos || !option_number(v.substr(0, colon), 0, 65535, n))
            return usage_failure("lint", kCommand, "--scenario takes N:FILE, not '" + v + "'");
        // Replaces the source found in DIR for the same number, or adds a scenario DIR lacks.
        s.scenarios[int(n)] = v.substr(colon + 1);
    }
    if (p.has_text("--game")) use_built_game(s, p.values("--game")[0]);
    // Tested after the options, because --data may have replaced the default path.
    if (!fs::is_regular_file(s.game_toml)) {
        log_line_for("lint", s.game_toml.string() + ": missing (give --data FILE.toml)");
        return 1;
    }
    const std::vector<LintFinding> findings = lint_game(s);
    bool errors = false;
    // Made an array from the start, so that a run without findings prints [] and not null.
    nlohmann::json json = nlohmann::json::array();
    for (const LintFinding& f : findings) {
        // Once set it stays set: a later warning must not hide an earlier error from the exit
        // status.
        errors = errors || f.error;
        if (p.has("--json"))
            json.push_back({{"file", f.file}, {"line", f.line}, {"severity", f.error ? "error" : "warning"},
                            {"kind", f.kind}, {"message", f.message}});
        else
            std::printf("%s:%d: %s: %s\n", f.file.c_str(), f.line, f.error ? "error" : "warning", f.message.c_str());
    }
    if (p.has("--json")) std::printf("%s\n", json.dump(2).c_str());
    return errors ? 1 : 0;
}

}  // namespace

int cmd_lint(int argc, char** argv) { return run_command("lint", kCommand, argc, argv, run_lint); }

}  // namespace q::tool
