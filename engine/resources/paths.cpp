/*
 * Builds the directory strings from the install root, CD path and disc number by plain
 * concatenation, so the roots must already end in a separator. Switching discs rebuilds what hangs
 * off the base directory and raises a flag that is consumed once; the BGM and voice directories
 * are computed separately.
 */
#include "engine/resources/paths.h"

#include <string>

#include "common/game_path.h"

namespace q {
namespace {

std::string disc_folder(const std::string& root, uint8_t disc, const char* leaf) {
    return root + std::to_string(unsigned(disc)) + "/" + leaf;
}

}  // namespace

void derive_base_directories(Paths& paths) {
    const std::string& b = paths.base;
    paths.cur = b + "CUR/";
    paths.txt = b + "TXT/";
    paths.mcg = b + "MCG/";
    paths.msk = b + "MSK/";
    paths.mse = b + "MSE/";
    // With a save root of "/s/" and disc 2 this gives "/s/2/", so paths.disc must be set before
    // the call.
    paths.sav = paths.save_root.empty() ? b + "SAV/" : paths.save_root + std::to_string(unsigned(paths.disc)) + "/";
    paths.movie = b + "Mov/";
    paths.game_data_file = b + kGameDataName;
}

std::string bgm_directory(const Paths& paths) {
    std::string dir = disc_folder(paths.cd, paths.disc, "BGM/");
    if (paths.disc == 0 && !game_dir_exists(dir)) dir = paths.cd + "BGM/";
    return dir;
}

std::string voice_directory(const Paths& paths, bool installed) {
    const std::string& root = installed ? paths.install_root : paths.cd;
    std::string dir = disc_folder(root, paths.disc, "KOE/");
    // Other discs return their own folder without checking that it exists.
    if (paths.disc != 0 || game_dir_exists(dir)) return dir;
    return installed ? paths.base + "KOE/" : paths.cd + "/KOE/";
}

void enter_disc_directories(Paths& paths, uint8_t n) {
    paths.disc = n;
    paths.base = paths.install_root + std::to_string(unsigned(n)) + "/";
    derive_base_directories(paths);
    paths.cursor_reload = true;
}

bool take_cursor_reload(Paths& paths) {
    const bool reload = paths.cursor_reload;
    paths.cursor_reload = false;
    return reload;
}

}  // namespace q
