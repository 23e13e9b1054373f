/*
 * Finds a game's disc-0 folder from the path a player names, reads the facts in its data file, and
 * works out where its saves go and which is newest. add_game runs locate_game and read_game_facts
 * in turn and touches the list only after both succeed and no entry has the same folder. The facts
 * then steer the saves: the product key names the folder in save_root_for, and the prefix picks
 * the slot files in newest_save. An empty save root means the game's own SAV folder. Paths are
 * joined by plain appending, so disc-0 folders and save roots must end in '/'.
 */
#include "frontend/library/game_folder.h"

#include <memory>

#include "common/game_path.h"
#include "common/native_paths.h"
#include "common/sjis.h"
#include "engine/resources/game_config.h"
#include "engine/resources/game_data.h"
#include "engine/save/slot_file.h"
#include "platform/library_support.h"

namespace q {
namespace {

constexpr const char* kDataFile = "QUELON34.DAT";

std::string as_folder(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// Trailing slashes are ignored: "/games/foo/" gives "foo". The root "/" gives an empty string.
std::string last_component(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Keeps the final '/', so a file name can be appended: "/games/foo/0/" gives "/games/foo/". A path
// without a slash, or one directly under the root, gives "/".
std::string parent_of(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash + 1);
}

// The name a new entry gets: its install root's folder, or the folder above a
// root named "install" as `qtool build` lays games out.
std::string name_source(const std::string& disc0) {
    std::string root = parent_of(disc0);
    std::string name = last_component(root);
    // "/games/foo/install/0/" has the root "/games/foo/install/", whose last part is "install", so
    // the name is taken one level up: "foo".
    if (name == "install" || name == "Install" || name == "INSTALL") name = last_component(parent_of(root));
    return name;
}

std::string text_of(const char* sjis) { return cp932_to_utf8(sjis); }

// Compares from year down to second, and the first difference decides. Equal dates are not later.
bool later(const LibraryDate& a, const LibraryDate& b) {
    const int x[] = {a.year, a.month, a.day, a.hour, a.minute, a.second};
    const int y[] = {b.year, b.month, b.day, b.hour, b.minute, b.second};
    for (int i = 0; i < 6; ++i)
        if (x[i] != y[i]) return x[i] > y[i];
    return false;
}

// Folds ASCII letters only and does not depend on the locale.
bool same_letters(char a, char b) {
    if (a >= 'a' && a <= 'z') a = char(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = char(b - 'a' + 'A');
    return a == b;
}

// The slot number of "<prefix>NNNN.SAV" (letters in any case), or -1.
int slot_of(const std::string& file, const std::string& prefix) {
    // Five is one digit plus ".SAV". This keeps the indexing and both substr calls below within
    // the string; the exact digit count is checked further down.
    if (file.size() < prefix.size() + 5) return -1;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (!same_letters(file[i], prefix[i])) return -1;
    std::string tail = file.substr(file.size() - 4);
    if (!same_letters(tail[0], '.') || !same_letters(tail[1], 'S') || !same_letters(tail[2], 'A') ||
        !same_letters(tail[3], 'V'))
        return -1;
    std::string digits = file.substr(prefix.size(), file.size() - prefix.size() - 4);
    if (digits.size() < 4 || digits.size() > 5) return -1;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    // Five digits can reach 99999, so a number such as 70000 is still refused here.
    return n <= 65535 ? n : -1;
}

}  // namespace

Result<GameFolder> locate_game(const std::string& folder) {
    if (folder.empty()) return Error{"no folder was named"};
    std::string dir = as_folder(absolute_normal_path(folder));
    if (!game_dir_exists(dir)) return Error{dir + ": there is no such folder"};
    GameFolder out;
    // The named folder itself is tried before its 0/ subfolder, so it wins when both hold a data
    // file.
    if (!resolve_existing(dir + kDataFile).empty()) {
        out.disc0 = dir;
    } else if (!resolve_existing(dir + "0/" + kDataFile).empty()) {
        out.disc0 = dir + "0/";
    } else {
        return Error{dir + ": not a game folder: it holds no " + kDataFile + ", nor 0/" + kDataFile};
    }
    std::string registry = resolve_existing(parent_of(out.disc0) + "registry.reg");
    out.registry = registry;
    return out;
}

Result<GameFacts> read_game_facts(const std::string& disc0) {
    std::string path = resolve_existing(disc0 + kDataFile);
    // An unresolved name falls back to the plain path, so the read and any parse error still have
    // a path to name.
    if (path.empty()) path = disc0 + kDataFile;
    std::vector<uint8_t> bytes;
    Q_TRY(read_game_file(path, bytes));
    auto config = std::make_unique<GameConfig>();
    if (Status parsed = parse_game_data(bytes.data(), bytes.size(), *config); !parsed)
        return Error{path + ": not a game data file: " + parsed.message()};
    GameFacts facts;
    // The data file's strings are in code page 932. They become UTF-8 here, so the prefix that
    // slot_of compares with file names is UTF-8 too.
    facts.title = text_of(config->window_title.data());
    facts.product_key = text_of(config->product_key.data());
    facts.save_prefix = text_of(config->save_prefix.data());
    facts.thumbnail_code = config->thumbnail_code;
    return facts;
}

Result<std::string> add_game(GameList& list, const std::string& folder) {
    Result<GameFolder> found = locate_game(folder);
    if (!found) return Error{found.message()};
    Result<GameFacts> facts = read_game_facts(found->disc0);
    if (!facts) return Error{facts.message()};
    // The resolved disc-0 folder is compared, not the path as typed, so "/games/foo" and
    // "/games/foo/0" count as the same game. Bundled entries are passed over, as the list holds no
    // folder for them.
    for (const LibraryGame& g : list.games)
        if (!g.bundled && g.folder == found->disc0)
            return Error{found->disc0 + ": already in the library as \"" + g.name + "\""};
    LibraryGame game;
    game.name = new_game_name(list, name_source(found->disc0));
    game.folder = found->disc0;
    game.registry = found->registry;
    list.games.push_back(game);
    return game.name;
}

std::string save_root_for(const std::string& disc0, const GameFacts& facts, const std::string& data_folder,
                          bool apart) {
    // Without a data folder there is no other place to offer, so the result is empty even when
    // `apart` is set.
    if (data_folder.empty()) return {};
    std::string sav = resolve_existing(disc0 + "SAV");
    if (!apart && folder_writable(sav.empty() ? disc0 + "SAV" : sav)) return {};
    // Passing an empty list uses new_game_name only to clean the text: no name is taken, so no
    // number is added and the same key gives the same folder on each call.
    std::string key = new_game_name(GameList{}, facts.product_key.empty() ? name_source(disc0) : facts.product_key);
    return as_folder(data_folder) + "saves/" + key + "/";
}

NewestSave newest_save(const std::string& disc0, const std::string& save_root, const GameFacts& facts) {
    NewestSave best;
    // A separate save root holds its saves in the subfolder "0", where the game's own layout has
    // SAV.
    std::string folder = save_root.empty() ? resolve_existing(disc0 + "SAV") : save_root + "0";
    if (folder.empty()) return best;
    folder = as_folder(folder);
    std::vector<uint8_t> bytes;
    for (const std::string& file : list_files(folder)) {
        int slot = slot_of(file, facts.save_prefix);
        if (slot < 0) continue;
        // A file that cannot be read is skipped like one that does not parse, so it does not hide
        // the other saves.
        if (!read_game_file(folder + file, bytes)) continue;
        Result<SlotView> view = parse_slot_file(bytes.data(), bytes.size());
        if (!view || !view->magic || !view->pixels) continue;
        const SlotDate& d = view->date;
        LibraryDate date{int(d.year), int(d.month), int(d.day), int(d.hour), int(d.minute), int(d.second)};
        // On equal dates the save listed first stays. The check comes before the pixels are
        // converted, so older saves cost no copying.
        if (best.found && !later(date, best.date)) continue;
        best.found = true;
        best.slot = slot;
        best.date = date;
        best.width = view->thumb.width;
        best.height = view->thumb.height;
        best.pixels.assign(size_t(best.width) * size_t(best.height), 0);
        for (int y = 0; y < best.height; ++y) {  // stored bottom-up
            // With a height of 3, output row 0 reads stored row 2 and output row 2 reads stored
            // row 0.
            const uint8_t* row = view->pixels + size_t(best.height - 1 - y) * size_t(best.width) * 4;
            for (int x = 0; x < best.width; ++x) {
                const uint8_t* p = row + size_t(x) * 4;  // blue, green, red, unused
                // Stored bytes 10 20 30 (hex) become 0xFF302010. Alpha is set to opaque because
                // the fourth byte carries none.
                best.pixels[size_t(y) * size_t(best.width) + size_t(x)] =
                    0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            }
        }
    }
    return best;
}

}  // namespace q
