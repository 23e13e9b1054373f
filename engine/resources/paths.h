// Install, disc and CD directories. Native paths (UTF-8), each ending in '/'.
#pragma once
#include <cstdint>
#include <string>

namespace q {

struct Paths {
    uint8_t disc = 0;
    std::string install_root;
    std::string base;
    std::string cur, txt, mcg, msk, mse, sav, movie;
    std::string cd;      // "CDPath" from the registry, with a separator appended
    std::string bgm;
    std::string voice;
    bool voices_installed = false;
    std::string game_data_file;  // base + "QUELON34.DAT"
    std::string registry_file;   // the .reg file in use
    std::string save_root;       // when set, disc N saves in save_root + "N/" instead of its SAV folder
    bool cursor_reload = false;  // the CUR folder changed with the disc: the cursor is loaded from it again
};

// Files looked up in the base directory and in the CD path.
constexpr const char* kGameDataName = "QUELON34.DAT";
constexpr const char* kDiscIdentityName = "QUELON34.ENV";

// Fills every directory formed from the base directory (CUR, TXT, MCG, MSK,
// MSE, SAV, Mov) and the game data file's path.
void derive_base_directories(Paths& paths);

// True once after a disc switch moved the CUR folder (the flag is cleared).
bool take_cursor_reload(Paths& paths);

// The BGM directory: CD path + "<disc>/BGM/"; on disc 0 only, CD path + "BGM/"
// when the disc's own folder does not exist.
std::string bgm_directory(const Paths& paths);

// The voice directory for a game with voices. Voices on the hard disk: install
// root + "<disc>/KOE/", on disc 0 falling back to base + "KOE/". Voices on the
// disc: CD path + "<disc>/KOE/", on disc 0 falling back to CD path + "/KOE/"
// (the CD path already ends in '/': the doubled separator is kept).
std::string voice_directory(const Paths& paths, bool installed);

// Base directory and every directory formed from it for disc N.
void enter_disc_directories(Paths& paths, uint8_t n);

}  // namespace q
