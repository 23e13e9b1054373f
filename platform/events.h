// Input and window events in 640x480 client coordinates.
#pragma once
#include <cstdint>
#include <string>

namespace q {

// The self-voicing key (V, which the game itself does not use) arrives as the
// menu command of the self-voicing item.
constexpr int32_t kVoiceMenuCommand = 31;

enum class Key : uint8_t { None, Enter, Space, Esc, Home, End, PageUp, PageDown, Ctrl, Alt, F4 };

enum class EventType : uint8_t {
    None,
    MouseMove,
    LButtonDown,
    LButtonUp,
    RButtonDown,
    RButtonUp,
    Wheel,      // delta: +120 away from the user, -120 towards
    KeyDown,
    KeyUp,
    Menu,       // id: menu command identifier
    Close,      // the window's close button
    Paint,      // the window must be repainted
    FocusLost,
    FocusGained,
    Minimized,
    Restored,
    Maximized,
    DialogPress,  // id: index of the pressed control of the open dialog
    DialogSet,    // id: control index; delta: the new value, or `text` for an edit
    DialogWords,  // text: "NAME" (press) or "NAME VALUE" (set), as events files write it
    TypeText,     // text: UTF-8 typed into the focused field, as if composed and committed
    Gamepad,      // id: GamepadButton; delta: 1 pressed, 0 released
    FieldEdit,    // id: text-input field (0-3); text: the field's whole new text, UTF-8
    Terminate,    // a stop signal: end as a confirmed exit, without asking
};

enum class GamepadButton : uint8_t { A, RightShoulder, Up, Down, Y, Start, Count };

struct Event {
    EventType type = EventType::None;
    int32_t x = 0, y = 0;   // client coordinates (mouse events)
    int32_t delta = 0;      // wheel
    Key key = Key::None;    // key events
    int32_t id = 0;         // menu command, control index, gamepad button
    std::string text{};     // dialog words, typed text
};

}  // namespace q
