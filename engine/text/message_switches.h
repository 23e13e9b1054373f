// The message window's switches: erase on command, window on and off, the
// message wait switches, and the erase carried out when a later command is fetched.
#pragma once
#include <cstdint>

namespace q {

struct Engine;
struct MessageState;

// 0x113: on, and when a new page is pending the name box and text are asked to
// be erased. 0x114: off.
void set_erase_on_command(Engine& eng, bool on);

// Before the main context fetches `next_opcode`: when it is a command above
// 0x04 and the switch is on, a pending erase request hides the name box and the
// text and forces a redraw.
void erase_on_fetch(Engine& eng, uint16_t next_opcode);

// 0x115 / 0x116; true when the window state changed.
bool enable_message_window(Engine& eng);
bool disable_message_window(Engine& eng);

// 0x0B: message waits do not hold the context; an advance requests no erase.
void set_message_wait_switches(Engine& eng, uint8_t no_wait, uint8_t erase_suppression);

// The player's Space toggle (hiding refreshes the Save and Load items).
void hide_message_window(Engine& eng);
void show_message_window(Engine& eng);

// The page and its waits are dropped: nothing is shown or waits, and the next
// text starts a new page.
void clear_message_state(MessageState& m);

// The window is hidden by the player while text is shown.
bool window_hidden_with_text(const Engine& eng);

}  // namespace q
