// Read flags of the main context's scenario: message m is bit (m mod 8) of byte
// (m div 8) of an R-byte buffer, R being the per-scenario size of the game data.
// The buffer is filled from the system save's read-flag table when the main
// context loads a scenario; a newly read message costs one one-byte write.
#pragma once
#include <cstdint>

namespace q {

struct ResourceState;
struct ScriptState;

// Fills the buffer with the scenario's R bytes of the table; zeros when the
// file is missing or short.
void load_read_flags(ScriptState& script, const ResourceState& res, uint16_t scenario);

// Whether message m of the current scenario has been read. Messages beyond the
// buffer count as unread.
bool message_read(const ScriptState& script, uint16_t m);

// Marks message m read: when its bit is set already, sets the already-read
// flag; otherwise sets the bit and writes that one byte to the system save.
void mark_message_read(ScriptState& script, ResourceState& res, uint16_t m);

}  // namespace q
