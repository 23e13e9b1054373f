// The table of 65,536 command handlers, indexed by opcode.
#pragma once
#include <array>
#include <cstdint>

namespace q {

struct Engine;
using CommandHandler = void (*)(Engine&);

struct OpcodeTable {
    std::array<CommandHandler, 65536> handlers{};
};

// Fills every entry: the default handler, then each command's own handler.
void fill_opcode_table(OpcodeTable& table);

}  // namespace q
