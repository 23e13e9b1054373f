// The player's game library: the games quelon34 lists when it starts without a
// game, kept in $XDG_CONFIG_HOME/quelon34/games.toml:
//
//   [[game]]
//   name = "mygame"                        # what --play takes; unique
//   folder = "/home/me/mygame/install/0"   # the disc-0 folder
//   registry = "/home/me/mygame/install/registry.reg"   # optional
//   last_played = 2027-01-04T21:05:00      # optional, local time
//
// The bundled demo is listed as `bundled = true` without a folder, so that it
// follows the program wherever it is installed.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace q {

struct LibraryDate {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool known() const { return year != 0; }
};

struct LibraryGame {
    std::string name;
    bool bundled = false;   // the demo that comes with the program
    std::string folder;     // the disc-0 folder, ending in '/' (empty for the bundled demo)
    std::string registry;   // the registry file; empty: the engine's own search
    LibraryDate last_played;
};

struct GameList {
    std::vector<LibraryGame> games;
};

// The list as a new library starts it: the bundled demo only.
GameList starting_game_list();

// Parses the text of games.toml; `file` names it in the errors, with the line.
Result<GameList> parse_game_list(std::string_view text, const std::string& file);
// The text of games.toml for a list.
std::string game_list_text(const GameList& list);

// The game of that name, or null.
const LibraryGame* find_game(const GameList& list, std::string_view name);
LibraryGame* find_game(GameList& list, std::string_view name);

// A name for a new game from its folder's name (lower case letters, digits and
// '-'), made unique in the list by a number: "mygame", "mygame-2", ...
std::string new_game_name(const GameList& list, std::string_view folder_name);

// Removes the game of that name; false when there is none.
bool remove_game(GameList& list, std::string_view name);

}  // namespace q
