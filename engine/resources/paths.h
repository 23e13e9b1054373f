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
};

}  // namespace q
