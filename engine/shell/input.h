// The window's input handling: the two mouse buttons with the message window's
// hot spots and drag, the wheel, the keys with their exclusive pending action,
// the skip and auto menu items, and the idle pass's skip step. Every handler
// takes the engine lock.
//
// Held-input flags: each button and key sets its flag while down (the buttons
// only when nothing else is held). A key action is armed at the key's press
// only when no other flag is set and the state allows it, and runs at its
// release only if it is still the pending action; a second key or button
// therefore arms nothing and cancels nothing.
#pragma once
#include <cstdint>

#include "platform/events.h"

namespace q {

struct Engine;

// Mouse buttons, wheel and keys; other events are ignored.
void handle_input_event(Engine& eng, const Event& ev);

// Menu items 14 (menu skip) and 17 (auto mode).
void on_skip_menu_item(Engine& eng);
void on_auto_menu_item(Engine& eng);

// Idle pass: while either skip mode is on, the message advances.
void skip_step(Engine& eng);

// A key released while something else has the keyboard (the full-screen
// strip): its flag is cleared and its pending action dropped without running,
// so that no key stays held; Ctrl's release still ends held skip.
void release_key_unseen(Engine& eng, Key key);

// Any held-input flag other than `except`'s own (Alt and F4 are not among them).
bool any_held(const Engine& eng, Key except = Key::None);

// The current scenario is the title scenario or one of the no-title scenarios.
bool in_title_scenario(const Engine& eng);

}  // namespace q
