// qtool register: records what an installer records, in the registry file the
// engine reads.
#include <cstdio>
#include <string>
#include <vector>

#include "common/game_path.h"
#include "common/log.h"
#include "common/registry_store.h"
#include "common/sjis.h"
#include "engine/resources/game_config.h"
#include "engine/resources/game_data.h"
#include "tools/commands.h"
#include "tools/options.h"

namespace q::tool {
namespace {

constexpr OptionDef kOptions[] = {
    {"--product", 1, "NAME", "the product key name as the engine uses it"},
    {"--dat", 1, "QUELON34.DAT", "read the product key name from a game data file"},
    {"--cd-path", 1, "DIR", "the disc's folder (required)"},
    {"--install-koe", 1, "0|1", "1 when the voices were copied to the hard disk (default 0)", 0, 1},
    {"--install-game", 1, "N,...", "the discs copied to the hard disk, 1-4 (such as 1,2)"},
    {"--path", 1, "DIR", "the install root (read by the updater)"},
    {"-o", 1, "registry.reg", "the registry file to write (required)"},
};
constexpr CommandDef kCommand{
    "qtool register (--product NAME | --dat QUELON34.DAT) --cd-path DIR -o registry.reg",
    "Writes the values an installer records under\n"
    "HKEY_CURRENT_USER\\Software\\Studio Quelon\\NAME:\n"
    "  CDPath            the disc's folder (BGM, KOE, QUELON34.ENV); a relative\n"
    "                    folder is taken from the install root\n"
    "  Install KOE       1 when the voices were copied to the hard disk\n"
    "  Install GAME1..4  1 for each disc listed with --install-game\n"
    "  Path              the install root, with --path (read by the updater)\n"
    "An existing registry file keeps its other keys and values.\n",
    kOptions, 0, 0};

// The discs of --install-game ("1,2"); false for anything but numbers 1-4.
bool parse_discs(const std::string& s, bool (&install_game)[5]) {
    size_t pos = 0;
    // An empty text skips the loop and returns true with no disc set. The test is <= and not < so
    // that a trailing comma is caught: in "1," pos becomes 2, equal to the size, and the next
    // round takes an empty item, which fails the length test.
    while (pos <= s.size() && !s.empty()) {
        size_t comma = s.find(',', pos);
        std::string item = s.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        if (item.size() != 1 || item[0] < '1' || item[0] > '4') return false;
        // The digit is the index, so "3" sets install_game[3] and index 0 stays unused. A disc
        // named twice is harmless. Discs read before a bad item stay set, so the array is of no
        // use after false.
        install_game[item[0] - '0'] = true;
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return true;
}

// What the command line asks for; the problem, if any.
Status check_choices(const ParsedOptions& p) {
    // Equal answers mean that both options or neither was given, and both cases are refused.
    if (p.has_text("--product") == p.has_text("--dat")) return Error{"give one of --product NAME or --dat QUELON34.DAT"};
    if (!p.has("--cd-path") || !p.has_text("-o")) return Error{"--cd-path DIR and -o FILE are required"};
    return {};
}

// The product key name (UTF-8) as the engine reads it from a game data file.
bool product_from_dat(const std::string& path, std::string& out) {
    std::vector<uint8_t> bytes;
    if (Status read = read_game_file(path, bytes); !read) {
        log_line_for("register", read.message());
        return false;
    }
    GameConfig config;
    if (Status parsed = parse_game_data(bytes.data(), bytes.size(), config); !parsed) {
        log_line_for("register", path + ": not a complete game data file: the file " + parsed.message());
        return false;
    }
    out = cp932_to_utf8(config.product_key.data());
    return true;
}

// Checks the whole command line before a file is read, then loads the registry file, changes one
// key in memory and saves to the same path. Failures after the usage checks give 1.
int run_register(const ParsedOptions& p) {
    if (Status st = check_choices(p); !st) return usage_failure("register", kCommand, st.message());
    // Shared by all uses of the option, so "--install-game 1 --install-game 3" marks discs 1 and
    // 3.
    bool install_game[5] = {};
    for (const std::string& discs : p.every("--install-game"))
        if (!parse_discs(discs, install_game))
            return usage_failure("register", kCommand, "--install-game needs a list of disc numbers 1-4 such as 1,2");
    const std::string output = p.values("-o")[0];
    std::string product = p.value_or("--product", "");
    // check_choices let through just one source of the name, so this never replaces a --product
    // name.
    if (p.has_text("--dat") && !product_from_dat(p.values("--dat")[0], product)) return 1;
    RegistryStore store;
    // The load has to come before the changes: saving goes to this same path, and it is the loaded
    // content that carries the other keys over. After a failed load nothing is written.
    if (Status loaded = store.load(output); !loaded) {
        log_line_for("register", loaded.message());
        return 1;
    }
    const std::string key = hkcu_key(std::string(kRegistryKeyPrefix) + product);
    store.create_key(key);
    store.set_string(key, "CDPath", p.values("--cd-path")[0]);
    store.set_dword(key, "Install KOE", p.has("--install-koe") ? uint32_t(p.number("--install-koe")) : 0);
    // All four values are written on each run, so a later run with "1" alone sets disc 2 back to
    // 0. Path below is different: without --path a value from an earlier run is left as it was.
    for (int n = 1; n <= 4; ++n) store.set_dword(key, "Install GAME" + std::to_string(n), install_game[n] ? 1 : 0);
    if (p.has("--path")) store.set_string(key, "Path", p.values("--path")[0]);
    if (Status saved = store.save(output); !saved) {
        log_line_for("register", saved.message());
        return 1;
    }
    return 0;
}

}  // namespace

int cmd_register(int argc, char** argv) { return run_command("register", kCommand, argc, argv, run_register); }

}  // namespace q::tool
