// Translation of SDL events into the game's events.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "platform/events.h"
#include "platform/sdl/game_area.h"

namespace q {

inline constexpr int kWorkWakeCode = 1;

// The game's key for an SDL key, Key::None for keys the game does not use.
Key key_from_sdl(SDL_Keycode sym);

// Translates SDL events, remembering which mouse buttons went down on the picture
// so that their release is delivered wherever it happens. Presses on the menu
// strip and on the black bars belong to the window, not to the game.
class SdlEventMapper {
public:
    // `wake_type` is the user event type that announces a new frame (code 0) or
    // only ends the main loop's wait (kWorkWakeCode).
    explicit SdlEventMapper(uint32_t wake_type = 0) : wake_type_(wake_type) {}
    // False when the event means nothing to the game.
    bool translate(const SDL_Event& e, const GameArea& area, bool ui_wants_keyboard, Event& out);
    // The last mouse position, in client coordinates.
    int32_t cursor_x() const { return cursor_x_; }
    int32_t cursor_y() const { return cursor_y_; }

private:
    bool mouse_motion(const SDL_MouseMotionEvent& m, const GameArea& area, Event& out);
    bool mouse_button(const SDL_MouseButtonEvent& b, bool down, const GameArea& area, Event& out);
    bool window_event(const SDL_WindowEvent& w, Event& out);
    bool key(const SDL_KeyboardEvent& k, bool down, Event& out);

    uint32_t wake_type_;
    uint8_t held_ = 0;  // bit 0: left, bit 1: right
    int32_t cursor_x_ = 0, cursor_y_ = 0;
};

}  // namespace q
