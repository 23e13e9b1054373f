// Input and window events in 640x480 client coordinates.
#pragma once
#include <cstdint>

namespace q {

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
};

struct Event {
    EventType type = EventType::None;
    int32_t x = 0, y = 0;   // client coordinates (mouse events)
    int32_t delta = 0;      // wheel
    Key key = Key::None;    // key events
    int32_t id = 0;         // menu command
};

}  // namespace q
