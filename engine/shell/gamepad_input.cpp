/*
 * Turns a gamepad event into a key press or release by table lookup, so that the pad can share the
 * keyboard's handling.
 */
#include "engine/shell/gamepad_input.h"

namespace q {
namespace {

// Indexed by the event's id, so the order must follow GamepadButton.
constexpr Key kPadKeys[size_t(GamepadButton::Count)] = {
    Key::Enter,   // A
    Key::Ctrl,    // right shoulder
    Key::PageUp,  // up
    Key::PageDown,  // down
    Key::Space,   // Y
    Key::Alt,     // Start
};

}  // namespace

bool gamepad_as_key(const Event& pad, Event& key) {
    // On false, key is left as the caller had it.
    if (pad.type != EventType::Gamepad || pad.id < 0 || pad.id >= int32_t(GamepadButton::Count)) return false;
    key = Event{};
    key.type = pad.delta ? EventType::KeyDown : EventType::KeyUp;
    key.key = kPadKeys[size_t(pad.id)];
    return true;
}

}  // namespace q
