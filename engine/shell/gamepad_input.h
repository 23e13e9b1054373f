// The gamepad plays as the keys do: A is Enter (advance), the right shoulder
// held is Ctrl (held skip), up and down are Page Up and Page Down (the backlog),
// Y is Space (hide or show the message window) and Start is the menu key (Alt:
// in full screen it brings up the pop-up strip).
#pragma once

#include "platform/events.h"

namespace q {

// The key event a gamepad event stands for; false for a button without one.
bool gamepad_as_key(const Event& pad, Event& key);

}  // namespace q
