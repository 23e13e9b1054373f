// The text key options shared by qtool asm and disasm:
//   --key VALUE      the key itself (decimal or 0x-hex)
//   --key-file FILE  a key file (see engine/text/text_key.h)
//   --game DIR       the game's disc-0 folder: its QUELON34.KEY when there is one
// Without them the built-in key is used; of several, the last given counts.
#pragma once
#include <cstdint>
#include <string>

#include "common/result.h"
#include "engine/text/text_key.h"
#include "tools/options.h"

namespace q::tool {

struct KeyOption {
    uint8_t key = kDefaultTextKey;
    std::string source = "the built-in key";
};

// The three options' rows, for a command's option table.
inline constexpr OptionDef kKeyOptions[] = {
    {"--key", 1, "VALUE", "the text key, 0-255 (decimal or 0x-hex)"},
    {"--key-file", 1, "FILE", "read the text key from a key file"},
    {"--game", 1, "DIR", "the game's text key: DIR/QUELON34.KEY when it exists"},
};

// The key the options given ask for, read in the order they were given; the
// problem with a bad value or an unreadable key file.
Status read_key_options(const ParsedOptions& given, KeyOption& out);

}  // namespace q::tool
