// The text key options shared by qtool asm, disasm and textkey:
//   --key VALUE      the key itself (decimal or 0x-hex)
//   --key-file FILE  a key file (see engine/text/text_key.h)
//   --game DIR       the game's disc-0 folder: its QUELON34.KEY when there is one
// Without them the built-in key is used.
#pragma once
#include <cstdint>
#include <string>

#include "engine/text/text_key.h"

namespace q::tool {

struct KeyOption {
    uint8_t key = kDefaultTextKey;
    std::string source = "the built-in key";
};

// Takes argv[i] (and its value, moving i) when it is a key option. Returns 1 when
// taken, 0 when argv[i] is not a key option, -1 on a bad value (said on stderr
// as "qtool COMMAND: ...").
int take_key_option(const char* command, int argc, char** argv, int& i, KeyOption& out);

}  // namespace q::tool
