// Loading the game data file QUELON34.DAT into the GameConfig.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/result.h"

namespace q {

struct Engine;
struct GameConfig;
struct GameDataFile;

constexpr const char* kGameDataCaption = "ERROR - QUELON34.DAT";
extern const char* const kGameDataFailureText;

// The registry key's fixed prefix (23 characters).
constexpr const char* kRegistryKeyPrefix = "Software\\Studio Quelon\\";

// Fills the configuration from the file's sections: strings through the string
// scratch limit, the escapes and each field's capacity.
void config_from_file(const GameDataFile& file, GameConfig& out);

// Parses a whole file image into `out`, which is left as it was when the image
// ends before all sections are read (the error says where, as the reader does).
Status parse_game_data(const uint8_t* data, size_t size, GameConfig& out);

// Reads the base directory's game data file through the file read buffer. On
// failure shows the game data failure box and returns false; the configuration
// is then left as it was.
bool load_game_data(Engine& eng);

}  // namespace q
