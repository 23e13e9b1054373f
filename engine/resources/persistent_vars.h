// Persistent variables 10000-19999: a mirror of the persistent block in memory
// and the write-through of single values and of the whole block to the system
// save. Variables above 19040 share their file bytes with the read-flag table;
// they keep their values in memory and the mirror but never reach the file.
#pragma once
#include <cstdint>

namespace q {

struct ResourceState;

// Stores x into the mirror and writes its 4 bytes at 4000 + (v - 10000) x 4 of
// the system save (open, seek, write, flush, close). Nothing unless v is in
// 10000-19999; a missing file is skipped.
void write_through(ResourceState& res, uint32_t v, int32_t x);

// Writes the mirror's stored part (variables 10000-19040) into the system save
// in one piece, as the clearing commands do.
void write_persistent_block(ResourceState& res);

// Sets the mirror to 0 and writes the block (the variables themselves are the
// script's: clear_persistent_bank).
void clear_persistent_block(ResourceState& res);

}  // namespace q
