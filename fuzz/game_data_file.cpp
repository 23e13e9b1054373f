// Fuzzing the game data file: the section reader, the loader's string copies
// and derived values, and the description writer and reader of qtool, whose
// build of a dump must give back the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/resources/game_config.h"
#include "engine/resources/game_data.h"
#include "engine/resources/game_data_file.h"
#include "tools/dat_toml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);  // exactly the input: reads past it are caught
    q::GameDataFile file;
    if (!q::read_game_data_file(bytes.data(), bytes.size(), file)) return 0;
    static q::GameConfig config;
    q::config_from_file(file, config);
    std::string toml = q::tool::game_data_to_toml(file);
    q::Result<q::GameDataFile> back = q::tool::game_data_from_toml(toml, "fuzz.toml");
    if (!back) std::abort();
    std::vector<uint8_t> rebuilt;
    q::write_game_data_file(*back, rebuilt);
    if (rebuilt != bytes) std::abort();
    return 0;
}
