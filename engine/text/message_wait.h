// The message waits (0x03, 0x04) and what the game thread does with them each
// tick: the timed wait's expiry, auto mode, and the busy test's lines.
#pragma once
#include <cstdint>

#include "engine/text/message_advance.h"

namespace q {

struct Engine;
struct TextState;

enum class WaitKind : bool { Click = false, Timed = true };

// The page is complete (`already_read`: its message had been read before this
// wait): waits for an advance (or `ms` for a timed wait) and sets the
// auto-advance time. In skip mode the page is advanced at once.
void begin_message_wait(Engine& eng, bool already_read, WaitKind kind, uint32_t ms);

// Before the main context's busy test: the timed message wait ends once more
// than its duration has passed (and advances the message); auto mode advances
// a waiting page once its auto-advance time has passed, while neither skip mode
// runs. Says whether an advance found no page and belongs to the main context.
Advance message_timers_step(Engine& eng);

// The busy test's message lines for the main context: the timed message wait
// runs, a message waits (unless the no-wait switch is on), or the window is
// being redrawn in steps.
bool message_holds_context(const TextState& t);

}  // namespace q
