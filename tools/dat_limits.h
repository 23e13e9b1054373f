// Strings of a game data description that the engine will cut when it loads
// the file: their fields hold fewer bytes than written.
#pragma once
#include <string>
#include <vector>

namespace q {
struct GameDataFile;
}

namespace q::tool {

// One line per string that is too long: "KEY: N bytes; the engine keeps M".
std::vector<std::string> overlong_strings(const GameDataFile& file);

}  // namespace q::tool
