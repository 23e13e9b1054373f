// The game data file's readable description in TOML, and back.
//
// Strings are the file's own text converted from Shift-JIS to UTF-8, escapes
// included as written ("\S" stays "\S"; the engine turns it into a space when it
// loads the file). A string whose bytes do not convert both ways is written as
// { bytes = 'HEX' }. Tables hold their records in order; trailing empty records
// are left out and read back as empty.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace q {
struct GameDataFile;
}

namespace q::tool {

// The description of a game data file.
std::string game_data_to_toml(const GameDataFile& file);

// What happens to the required keys that a description leaves out.
struct DatDefaults {
    bool fill = false;                               // take them from the starter description (`qtool new`'s)
    std::vector<std::string>* defaulted = nullptr;   // the dotted keys that were filled
};

// Parses a description. `name` is used in errors ("NAME:LINE: problem"). A
// required key that is missing is an error unless `defaults.fill` is set.
Result<GameDataFile> game_data_from_toml(std::string_view text, const std::string& name,
                                         const DatDefaults& defaults = {});

}  // namespace q::tool
