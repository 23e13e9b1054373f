// What the command handlers share: the present bit they set or flip after their
// operands, and the context they run for.
#pragma once
#include "engine/engine.h"
#include "engine/script/operands.h"

namespace q {

// The present bit after a command: set by the commands that end with a present,
// flipped by the others (the game thread reads it after the tick).
inline void set_present(Engine& eng) { eng.game.present_bit = true; }
inline void toggle_present(Engine& eng) { eng.game.present_bit = !eng.game.present_bit; }

// The context the command runs for (0x00 selects the secondary one).
inline int running_context(const Engine& eng) { return eng.script.selector ? kSecondaryContext : kMainContext; }

// True once reading an operand stopped the running context: the handler then
// leaves its effect out.
inline bool stopped(Engine& eng) { return current_context(eng).stopped; }

}  // namespace q
