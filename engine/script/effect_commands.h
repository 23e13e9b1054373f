// The layer-effect commands: 3D plane, snow, motion and frame animation.
#pragma once
#include <cstdint>

#include "engine/script/opcode_table.h"

namespace q {

struct Engine;

// Stores the effect commands' handlers into the table.
void register_effect_commands(OpcodeTable& table);

// The snow part of 0x71 (three flag bytes) and 0x72 (flags null: all three).
void commit_snow_systems(Engine& eng, const uint8_t* flags);

}  // namespace q
