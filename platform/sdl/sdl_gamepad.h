// Game controllers through SDL's game controller API: controllers are opened as
// they are plugged in, and their buttons the game uses become Gamepad events.
#pragma once
#include <SDL.h>

#include <array>

#include "platform/events.h"

namespace q {

// The game's button for an SDL controller button; false for buttons it does not use.
bool gamepad_button_from_sdl(uint8_t button, GamepadButton& out);

class SdlGamepads {
public:
    SdlGamepads() = default;
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;
    ~SdlGamepads() { close_all(); }

    // Starts SDL's controller support; without it the window works as before.
    void start();
    // Takes the controller events: true when `e` was one (`out` is a Gamepad
    // event when `made` is set).
    bool handle(const SDL_Event& e, Event& out, bool& made);
    void close_all();

private:
    void open(int device_index);
    void close(SDL_JoystickID id);

    static constexpr int kMaxPads = 8;
    std::array<SDL_GameController*, kMaxPads> pads_{};
    bool started_ = false;
};

}  // namespace q
