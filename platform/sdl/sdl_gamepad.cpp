/*
 * Keeps up to eight controllers open and turns their buttons into game events. start() opens what
 * is already plugged in, handle() then follows plugging and unplugging, and close_all() undoes
 * both. Slots are matched by SDL's instance id, because a device index can change as controllers
 * come and go.
 */
#include "platform/sdl/sdl_gamepad.h"

namespace q {

bool gamepad_button_from_sdl(uint8_t button, GamepadButton& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::Up; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::Down; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::Y; return true;
        case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
        default: return false;
    }
}

void SdlGamepads::start() {
    if (started_) return;
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
}

void SdlGamepads::open(int device_index) {
    if (!SDL_IsGameController(device_index)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    // All slots are searched before a free one is taken: with slot 0 freed and this controller in
    // slot 1, stopping at the first gap would open it twice.
    for (SDL_GameController* p : pads_)
        if (p && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id) return;  // already open
    for (SDL_GameController*& slot : pads_)
        if (!slot) {
            // A failed open gives null, which leaves the slot free.
            slot = SDL_GameControllerOpen(device_index);
            return;
        }
}

void SdlGamepads::close(SDL_JoystickID id) {
    for (SDL_GameController*& p : pads_)
        if (p && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id) {
            SDL_GameControllerClose(p);
            p = nullptr;
        }
}

// Controllers are closed before their subsystem, and started_ pairs one quit with one successful
// start, so a second call does nothing.
void SdlGamepads::close_all() {
    for (SDL_GameController*& p : pads_)
        if (p) SDL_GameControllerClose(p);
    pads_.fill(nullptr);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

bool SdlGamepads::handle(const SDL_Event& e, Event& out, bool& made) {
    made = false;
    switch (e.type) {
        // `which` is a device index when a controller is added but an instance id when it is
        // removed.
        case SDL_CONTROLLERDEVICEADDED: open(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: close(e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            GamepadButton b;
            // An unused button is still taken, with `made` left false.
            if (!gamepad_button_from_sdl(e.cbutton.button, b)) return true;
            out = Event{};
            out.type = EventType::Gamepad;
            out.id = int32_t(b);
            out.delta = e.type == SDL_CONTROLLERBUTTONDOWN ? 1 : 0;
            made = true;
            return true;
        }
        default: return false;
    }
}

}  // namespace q
