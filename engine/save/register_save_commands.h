#pragma once
#include "engine/script/opcode_table.h"

namespace q {

// Stores the handlers of 0xC0, 0xC1 and 0xC3-0xC8.
void register_save_commands(OpcodeTable& table);

}  // namespace q
