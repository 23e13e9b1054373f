// quelon34's game library: the terminal commands --list, --add and --play,
// and the window that the engine opens when it starts without a game.
#pragma once
#include <cstdio>
#include <string>

#include "common/result.h"
#include "frontend/library/game_list.h"

namespace q {

class LibraryView;
struct EngineOptions;

struct LibraryContext {
    std::string list_file;    // games.toml
    std::string data_folder;  // the player's own folder for saves of read-only games
    std::string demo_dir;     // the bundled demo's disc-0 folder
    std::string updater;      // the updater program beside the engine; empty: none
};

// The list in the file; the starting list (the bundled demo) when there is no
// file yet; the reason, naming the file and line, when it is damaged.
Result<GameList> load_library(const LibraryContext& ctx);
// Writes the list (its folder made when missing), replacing the file whole.
Status save_library(const LibraryContext& ctx, const GameList& list);

// quelon34 --list: one line a game on `out`; the exit status.
int list_games(const LibraryContext& ctx, std::FILE* out);
// quelon34 --add DIR: the exit status (0 added, 1 with the reason on stderr).
int add_game_command(const LibraryContext& ctx, const std::string& folder, std::FILE* out);

// What playing a listed game starts the engine with: its folder, registry and
// save root in `options`, and its last-played date set to `now` in the list
// file. Fails with the reason when there is no such game or it is not playable.
Status prepare_play(const LibraryContext& ctx, const std::string& name, const LibraryDate& now, EngineOptions& options);

// The save root for a game folder that the engine plays directly (--game):
// a folder of the player's own when the game's SAV cannot be written or the
// folder is the bundled demo's.
std::string save_root_for_folder(const LibraryContext& ctx, const std::string& disc0);

// The library window until the player quits (0) or chooses a game to play:
// then `play` holds its name and the function returns 0 too.
int run_library_window(const LibraryContext& ctx, LibraryView& view, std::string& play);

}  // namespace q
