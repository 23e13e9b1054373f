// qtool register: records what an installer records, in the registry file the
// engine reads.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/game_path.h"
#include "common/log.h"
#include "common/registry_store.h"
#include "common/sjis.h"
#include "engine/resources/game_config.h"
#include "engine/resources/game_data.h"
#include "tools/commands.h"

namespace q::tool {
namespace {

constexpr const char* kUsage =
    "usage: qtool register (--product NAME | --dat QUELON34.DAT) --cd-path DIR\n"
    "                      [--install-koe 0|1] [--install-game N,...] [--path DIR]\n"
    "                      -o registry.reg\n"
    "\n"
    "Writes the values an installer records under\n"
    "HKEY_CURRENT_USER\\Software\\Studio Quelon\\NAME:\n"
    "  CDPath            the disc's folder (BGM, KOE, QUELON34.ENV); a relative\n"
    "                    folder is taken from the install root\n"
    "  Install KOE       1 when the voices were copied to the hard disk\n"
    "  Install GAME1..4  1 for each disc listed with --install-game\n"
    "  Path              the install root, with --path (read by the updater)\n"
    "\n"
    "--product gives the product key name as the engine uses it; --dat reads it\n"
    "from a game data file. An existing registry file keeps its other keys and\n"
    "values.\n";

// The has_ flags tell an option that was given an empty string from one that was not given.
// install_game is indexed by the disc number itself, so element 0 stays false.
struct Options {
    std::string product, dat, cd_path, root_path, output;
    bool has_cd = false, has_root = false;
    uint32_t install_koe = 0;
    bool install_game[5] = {};
};

// For "1,3" the first round takes "1" and moves pos to 2, the second takes "3", finds no further
// comma and ends. An empty list is accepted and marks nothing, and a repeated number does no harm.
bool parse_discs(const char* list, Options& o) {
    std::string s(list);
    size_t pos = 0;
    // pos may equal the length so that a trailing comma is noticed: "1," leads to an empty item,
    // which is refused.
    while (pos <= s.size() && !s.empty()) {
        size_t comma = s.find(',', pos);
        std::string item = s.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        if (item.size() != 1 || item[0] < '1' || item[0] > '4') return false;
        o.install_game[item[0] - '0'] = true;
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return true;
}

// False with a message on stderr.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        // Stores the next argument and steps over it, or fails when there is none. The value is
        // not looked at, so one that begins with a dash is taken as well.
        auto take = [&](std::string& out) {
            if (!value) return false;
            out = value;
            ++i;
            return true;
        };
        bool ok = true;
        if (!std::strcmp(arg, "--product")) ok = take(o.product);
        else if (!std::strcmp(arg, "--dat")) ok = take(o.dat);
        else if (!std::strcmp(arg, "--cd-path")) ok = o.has_cd = take(o.cd_path);
        else if (!std::strcmp(arg, "--path")) ok = o.has_root = take(o.root_path);
        else if (!std::strcmp(arg, "-o")) ok = take(o.output);
        else if (!std::strcmp(arg, "--install-koe")) {
            ok = value && (!std::strcmp(value, "0") || !std::strcmp(value, "1"));
            // The comma joins the assignment and the step into one statement, so both depend on
            // the if.
            if (ok) o.install_koe = uint32_t(value[0] - '0'), ++i;
        } else if (!std::strcmp(arg, "--install-game")) {
            ok = value && parse_discs(value, o);
            ++i;
        } else {
            log_line_for("register", std::string("unknown option '") + arg + "'");
            return false;
        }
        if (!ok) {
            const char* wanted = !std::strcmp(arg, "--install-koe")    ? "0 or 1"
                                 : !std::strcmp(arg, "--install-game") ? "a list of disc numbers 1-4 such as 1,2"
                                                                       : "a value";
            log_line_for("register", std::string(arg) + " needs " + wanted);
            return false;
        }
    }
    // The two sides are equal when both names are missing and also when both are given, so one
    // test refuses either case.
    if (o.product.empty() == o.dat.empty()) {
        log_line_for("register", "give one of --product NAME or --dat QUELON34.DAT");
        return false;
    }
    if (!o.has_cd || o.output.empty()) {
        log_line_for("register", "--cd-path DIR and -o FILE are required");
        return false;
    }
    return true;
}

// The product key name (UTF-8) as the engine reads it from a game data file.
bool product_from_dat(const std::string& path, std::string& out) {
    std::vector<uint8_t> bytes;
    if (!read_game_file(path, bytes)) {
        log_line_for("register", path + ": cannot be read");
        return false;
    }
    GameConfig config;
    if (!parse_game_data(bytes.data(), bytes.size(), config)) {
        log_line_for("register", path + ": not a complete game data file");
        return false;
    }
    out = cp932_to_utf8(config.product_key.data());
    return true;
}

}  // namespace

// Help is looked for among all the arguments before parsing, so it works beside incomplete options
// too. The status is 2 for a wrong command line and 1 when a file cannot be read, understood or
// written.
int cmd_register(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    Options o;
    if (!parse(argc, argv, o)) {
        log_text(kUsage);
        return 2;
    }
    std::string product = o.product;
    if (!o.dat.empty() && !product_from_dat(o.dat, product)) return 1;
    RegistryStore store;
    // Loads the same file that is saved at the end, which is how its other keys and values
    // survive. If the load fails the command stops, because saving then would replace the file
    // without them.
    if (Status loaded = store.load(o.output); !loaded) {
        log_line_for("register", loaded.message());
        return 1;
    }
    const std::string key = hkcu_key(std::string(kRegistryKeyPrefix) + product);
    store.create_key(key);
    store.set_string(key, "CDPath", o.cd_path);
    // Written even if --install-koe was not given, in which case the value is 0.
    store.set_dword(key, "Install KOE", o.install_koe);
    // All four values are set on each run, not just the listed ones: a later run with
    // --install-game 2 records 1 for disc 2 and 0 for discs 1, 3 and 4.
    for (int n = 1; n <= 4; ++n) store.set_dword(key, "Install GAME" + std::to_string(n), o.install_game[n] ? 1 : 0);
    // Without --path this value is not touched, so one already in the file stays.
    if (o.has_root) store.set_string(key, "Path", o.root_path);
    if (Status saved = store.save(o.output); !saved) {
        log_line_for("register", saved.message());
        return 1;
    }
    return 0;
}

}  // namespace q::tool
