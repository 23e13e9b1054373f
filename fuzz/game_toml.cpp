// Hand-written game descriptions (qtool dat's TOML): any text either gives a
// game data file, which written out as TOML reads back as the same, or is
// refused naming the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/resources/game_data_file.h"
#include "tools/dat_toml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (bool fill : {false, true}) {
        q::tool::DatDefaults defaults;
        defaults.fill = fill;
        q::Result<q::GameDataFile> g = q::tool::game_data_from_toml(text, "game.toml", defaults);
        if (!g) {
            if (g.message().find("game.toml") == std::string::npos) std::abort();
            continue;
        }
        const std::string written = q::tool::game_data_to_toml(*g);
        q::Result<q::GameDataFile> again = q::tool::game_data_from_toml(written, "written.toml");
        if (!again || q::tool::game_data_to_toml(*again) != written) std::abort();
    }
    return 0;
}
