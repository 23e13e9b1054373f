// The movie commands: 0x130 loop, 0x132 and 0x136 play while the script waits,
// 0x134 once, 0x140 stop.
#pragma once
#include "engine/script/opcode_table.h"

namespace q {

void register_movie_commands(OpcodeTable& table);

}  // namespace q
