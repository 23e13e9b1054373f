// qtool build: a game's sources (as `qtool new` lays them out) into an
// installed game tree: disc folder 0, the CD folder and the registry file.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/log.h"
#include "tools/commands.h"
#include "tools/options.h"

namespace q::tool {
namespace {

namespace fs = std::filesystem;

constexpr OptionDef kOptions[] = {
    {"-o", 1, "INSTALL", "the install tree to write (default DIR/install)"},
};
constexpr CommandDef kCommand{
    "qtool build DIR",
    "Builds the game whose sources are in DIR into INSTALL (DIR/install unless -o):\n"
    "  DIR/game.toml        -> INSTALL/0/QUELON34.DAT\n"
    "  DIR/system.png       -> INSTALL/0/QUELON34.MCG\n"
    "  DIR/story.src        -> INSTALL/0/TXT/SEEN0000.TXT (the title scenario)\n"
    "  DIR/seenNNNN.src     -> INSTALL/0/TXT/SEENNNNN.TXT\n"
    "  DIR/pictures/X.png   -> INSTALL/0/MCG/X.mcg\n"
    "and the disc folder INSTALL/CD with its identity file, and\n"
    "INSTALL/registry.reg with the install paths.\n",
    kOptions, 1, 1};

using Command = int (*)(int, char**);

// Runs a qtool command in this process with the given arguments.
int run(Command command, std::initializer_list<std::string> args) {
    std::vector<std::string> owned(args);
    std::vector<char*> argv;
    for (std::string& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    return command(int(owned.size()), argv.data());
}

Status make_folders(const fs::path& install) {
    std::error_code ec;
    for (const char* sub : {"0/TXT", "0/MCG", "0/MSK", "0/MSE", "0/SAV", "0/CUR", "0/Mov", "CD/BGM", "CD/KOE"})
        if (fs::create_directories(install / sub, ec); ec)
            return error_at((install / sub).string(), "cannot create the folder: " + ec.message());
    return {};
}

// Disc 1 in the drive: the identity file's bytes 0 and 3 are the disc number.
Status write_disc_identity(const fs::path& install) {
    const char bytes[] = {1, 'E', 'N', 1};
    fs::path path = install / "CD" / "QUELON34.ENV";
    std::ofstream out(path, std::ios::binary);
    out.write(bytes, sizeof bytes);
    out.close();
    if (!out) return error_at(path.string(), "cannot be written");
    return {};
}

// Scenario number of a source file name: story.src is 0, seenNNNN.src is NNNN.
int scenario_number(const fs::path& file) {
    std::string stem = file.stem().string(), ext = file.extension().string();
    if (ext != ".src") return -1;
    if (stem == "story") return 0;
    std::string lower = stem;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (lower.size() != 8 || lower.compare(0, 4, "seen") || !std::all_of(lower.begin() + 4, lower.end(), ::isdigit))
        return -1;
    return std::stoi(lower.substr(4));
}

std::vector<fs::path> sorted_entries(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file()) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

int assemble_scenarios(const fs::path& src, const fs::path& disc0) {
    int count = 0;
    for (const fs::path& file : sorted_entries(src)) {
        int n = scenario_number(file);
        if (n < 0) continue;
        char name[32];
        std::snprintf(name, sizeof name, "SEEN%04d.TXT", n);
        if (int rc = run(cmd_asm, {"asm", "--game", disc0.string(), "-o", (disc0 / "TXT" / name).string(), file.string()}))
            return rc;
        ++count;
    }
    if (count == 0) {
        log_line_for("build", src.string() + ": no story.src or seenNNNN.src to assemble");
        return 1;
    }
    return 0;
}

int encode_pictures(const fs::path& src, const fs::path& disc0) {
    if (!fs::is_directory(src / "pictures")) return 0;
    for (const fs::path& file : sorted_entries(src / "pictures")) {
        if (file.extension() != ".png") continue;
        std::string out = (disc0 / "MCG" / (file.stem().string() + ".mcg")).string();
        if (int rc = run(cmd_mcg, {"mcg", "encode", file.string(), "-o", out})) return rc;
    }
    return 0;
}

int build_game(const fs::path& src, const fs::path& install) {
    const fs::path disc0 = install / "0";
    if (Status s = make_folders(install); !s) return log_error(s.error()), 1;
    std::printf("building %s into %s\n", src.c_str(), install.c_str());
    if (int rc = run(cmd_dat, {"dat", "build", (src / "game.toml").string(), "-o", (disc0 / "QUELON34.DAT").string()}))
        return rc;
    if (int rc = run(cmd_sysimage, {"sysimage", "build", "-o", (disc0 / "QUELON34.MCG").string(),
                                    "0,0:" + (src / "system.png").string()}))
        return rc;
    if (int rc = assemble_scenarios(src, disc0)) return rc;
    if (int rc = encode_pictures(src, disc0)) return rc;
    if (Status s = write_disc_identity(install); !s) return log_error(s.error()), 1;
    std::error_code ec;
    fs::remove(install / "registry.reg", ec);
    if (int rc = run(cmd_register, {"register", "--dat", (disc0 / "QUELON34.DAT").string(), "--cd-path", "CD",
                                    "--install-koe", "0", "--path", ".", "-o", (install / "registry.reg").string()}))
        return rc;
    std::printf("done. Play it: quelon34 --game %s --registry %s\n", disc0.c_str(),
                (install / "registry.reg").c_str());
    return 0;
}

int run_build(const ParsedOptions& p) {
    const std::string& dir = p.operands[0];
    const std::string out = p.value_or("-o", "");
    if (!fs::is_regular_file(fs::path(dir) / "game.toml")) {
        log_line_for("build", (fs::path(dir) / "game.toml").string() + ": missing (make a game with qtool new)");
        return 1;
    }
    return build_game(dir, out.empty() ? fs::path(dir) / "install" : fs::path(out));
}

}  // namespace

int cmd_build(int argc, char** argv) { return run_command("build", kCommand, argc, argv, run_build); }

}  // namespace q::tool
