// What the library knows of a game's folder: where its disc-0 folder and
// registry file are, its title and save names from its game data file, and its
// newest save slot.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"
#include "frontend/library/game_list.h"

namespace q {

struct GameFolder {
    std::string disc0;     // ending in '/'
    std::string registry;  // the install root's registry.reg, when it has one
};

// A game's folder as the player names it: the disc-0 folder itself (holding
// QUELON34.DAT) or the install root holding 0/. Fails with the reason when the
// folder is not there or holds no game data file.
Result<GameFolder> locate_game(const std::string& folder);

struct GameFacts {
    std::string title;        // the window title, UTF-8
    std::string product_key;  // the registry key's product part
    std::string save_prefix;
    uint8_t thumbnail_code = 0;
};

// Reads and parses the disc-0 folder's game data file; the reason when it
// cannot be read or is not a game data file.
Result<GameFacts> read_game_facts(const std::string& disc0);

// Adds the game in `folder` to the list under a new name (returned); nothing
// changes when the folder is not a game or the game is listed already.
Result<std::string> add_game(GameList& list, const std::string& folder);

// The save root the engine is given for a game: empty when the player may
// write in its SAV folder, else a folder of the player's own
// (data_folder/saves/<product key>/), so that an installed game the player
// cannot write to still keeps its saves. `apart` puts them there in any case
// (the bundled demo: its folder belongs to the package, even for root).
std::string save_root_for(const std::string& disc0, const GameFacts& facts, const std::string& data_folder,
                          bool apart = false);

struct NewestSave {
    bool found = false;
    int slot = 0;
    LibraryDate date;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // top-down rows of 0xFFRRGGBB
};

// The slot save of the disc-0 folder with the newest date (its thumbnail too);
// files that are not slot files of the game are passed over.
NewestSave newest_save(const std::string& disc0, const std::string& save_root, const GameFacts& facts);

}  // namespace q
