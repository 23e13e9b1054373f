// Revealing the page character by character at the text speed.
#pragma once
#include <cstdint>

#include "engine/text/message_state.h"

namespace q {

struct SessionState;
struct UserSettings;

// The text speed's rule: while a page is revealed step by step, its next
// character is due once more than `text_speed` ms passed since the last one.
bool next_character_due(const MessageState& m, uint32_t text_speed, uint32_t now);
// The first time at which it is due.
uint32_t next_character_time(const MessageState& m, uint32_t text_speed);

// The page may be skipped: it was read before, or skipping unread text is allowed.
bool page_may_skip(const TextState& t, const UserSettings& u);

// The present decision's test: the text is printing, no message waits, the
// backlog is closed, the window is enabled and not hidden, the current command is 0x00-0x02
// (`main_opcode`, the main context's) and the next step is due at tick time
// `now` (at once when the page reveals whole).
bool message_reveal_due(const TextState& t, const UserSettings& u, const SessionState& session, uint32_t now,
                        uint16_t main_opcode);

// Each time the text is drawn: reveals everything, or one more character once
// more than the text speed in ms has passed by tick time `now`. True when more
// became visible.
bool reveal_step(TextState& t, const UserSettings& u, const SessionState& session, uint32_t now);

// Reveals the whole page now.
void reveal_page(TextState& t);

}  // namespace q
