/*
 * Works out the directories the game is read from, as strings ending in '/' so that a file name
 * can be appended directly.
 */
#include "engine/resources/base_directory.h"

#include "common/game_path.h"
#include "common/native_paths.h"
#include "engine/resources/paths.h"

namespace q {

std::string native_directory(std::string_view dir) {
    if (dir.empty()) return {};
    std::string s(dir);
    for (char& c : s)
        if (c == '\\') c = '/';
    s = absolute_normal_path(s);
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    // The loop above stops at a lone "/", which must not be doubled.
    if (s != "/") s += '/';
    return s;
}

std::string parent_directory(const std::string& dir) {
    if (dir.size() <= 1) return dir;
    // The search starts before the trailing slash, so "/a/b/" gives "/a/".
    size_t last = dir.back() == '/' ? dir.size() - 1 : dir.size();
    size_t slash = dir.rfind('/', last - 1);
    if (slash == std::string::npos) return dir;
    return dir.substr(0, slash + 1);
}

std::string choose_base_directory(std::string_view game_dir, std::string_view exe_dir, std::string_view demo_dir) {
    // A given game_dir is taken without looking for game data in it; only exe_dir has to pass that
    // test.
    if (!game_dir.empty()) return native_directory(game_dir);
    std::string exe = native_directory(exe_dir);
    if (!exe.empty() && !resolve_existing(exe + kGameDataName).empty()) return exe;
    return native_directory(demo_dir);
}

}  // namespace q
