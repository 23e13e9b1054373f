// What the program was started with: the game and registry it runs and where
// it keeps its files.
#pragma once
#include <string>

namespace q {

struct EngineOptions {
    std::string game_dir;       // --game
    std::string registry_file;  // --registry
    std::string exe_dir;        // the directory of the running program
    std::string demo_dir;       // the bundled demo's disc-0 folder
    std::string resources_dir;  // the engine's own pictures, ending in '/'; empty: none (placeholders)
    std::string site_url;       // --site-url: the maker's web site; empty: the game's own page, if any
    std::string display_file;   // the window's scale and filter settings; empty: kept in memory only
    std::string reading_file;   // the text stream's and self-voicing's settings; empty: kept in memory only
    std::string save_root;      // saves go to save_root + "<disc>/" (headless runs); empty: each disc's SAV
    int start_scenario = -1;    // --start: the main context's first scenario; -1: the title (0)
    std::string start_label;    // --start N:LABEL: where in it; empty: its beginning
    uint32_t start_position = 2;  // the label's offset, found at start-up
};

}  // namespace q
