// The engine's side of the resources: their loads with the messages a player
// sees when they fail, and the settings write with the window as it stands.
#pragma once
#include <string>

namespace q {

struct Engine;
struct EngineOptions;

// The base directory of disc 0 as the program was started (--game, the
// program's folder, the bundled demo).
std::string start_base_directory(const EngineOptions& options);

// The installation error box (caption "ERROR - QUELON34.EXE").
void show_installation_error(Engine& eng);

// The game data file of the current base directory. On failure says why on
// stderr, shows the game data failure box and returns false.
bool load_engine_game_data(Engine& eng);

// The registry's CD, BGM and voice paths. A missing key or value is said on
// stderr and shows the installation error; false then.
bool read_engine_registry_paths(Engine& eng);

// Start-up of the resource side: directories, game data, registry paths and the
// system save. False as soon as the game data or the registry paths fail
// (their message was shown); start-up then ends.
bool setup_paths(Engine& eng);

// The settings block written with the window's position to store: where the
// window stands (in a window), the position read at the last load (minimised),
// the noted one (full screen or no window).
void write_engine_settings_block(Engine& eng);

}  // namespace q
