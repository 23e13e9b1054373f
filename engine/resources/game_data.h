// Loading the game data file QUELON34.DAT into the GameConfig.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"

namespace q {

struct ResourceState;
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

// Reads the base directory's game data file through the file read buffer. The
// error names the file and what is wrong with it; the configuration is then
// left as it was.
Status load_game_data(ResourceState& res);

// The same for a game data file anywhere (the tools, the library): read into
// `bytes` and parsed into `out`, or an error naming the file and where it
// ends or why it cannot be read.
Status read_game_data_at(const std::string& path, std::vector<uint8_t>& bytes, GameConfig& out);

}  // namespace q
