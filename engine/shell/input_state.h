// Input state of the window's handlers: the held-input flags of the keys (the
// two buttons and Ctrl are ShellState's), the pending key action, the
// right-button hold that may start held skip, the message-window drag and the
// backlog button being pressed.
#pragma once
#include <array>
#include <cstdint>

#include "platform/events.h"

namespace q {

// Pending key action codes.
enum class KeyAction : uint8_t { None = 0, Enter = 1, Space = 2, Esc = 3, Home = 4, End = 5, PageUp = 6, PageDown = 7 };

constexpr int kKeyCount = int(Key::F4) + 1;

struct InputState {
    std::array<bool, kKeyCount> held_keys{};  // by Key
    KeyAction pending = KeyAction::None;
    uint8_t pressed_hot_spot = 0;    // 2 backlog back, 3 backlog forward, 0 none
    // The left press went to the save or load screen (the secondary context):
    // its release is no click on the story, even when the screen has closed.
    bool left_press_to_screen = false;
};

}  // namespace q
