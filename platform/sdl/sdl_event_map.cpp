/*
 * Turns SDL events into the game's own. translate() clears the output, then passes mouse, window
 * and key events to a helper for each kind; a true result means the output now holds an event.
 * Mouse positions go through the game area into client coordinates, and the last accepted one is
 * kept for wheel events. A mask of held buttons links the two mouse helpers, so a drag begun on
 * the picture continues outside it until the release.
 */
#include "platform/sdl/sdl_event_map.h"

namespace q {
namespace {

struct KeyMapping {
    SDL_Keycode sym;
    Key key;
};

// Searched from the top by key_from_sdl(). Several SDL keys may share one game key, as both Enter
// keys and the left and right Ctrl do, so the table cannot be read backwards.
constexpr KeyMapping kKeys[] = {
    {SDLK_RETURN, Key::Enter}, {SDLK_KP_ENTER, Key::Enter}, {SDLK_SPACE, Key::Space},
    {SDLK_ESCAPE, Key::Esc},   {SDLK_HOME, Key::Home},      {SDLK_END, Key::End},
    {SDLK_PAGEUP, Key::PageUp}, {SDLK_PAGEDOWN, Key::PageDown}, {SDLK_LCTRL, Key::Ctrl},
    {SDLK_RCTRL, Key::Ctrl},   {SDLK_LALT, Key::Alt},       {SDLK_RALT, Key::Alt},
    {SDLK_F4, Key::F4},
    // The arrows as the pad's up and down: the backlog, and a choice menu's items.
    {SDLK_UP, Key::PageUp}, {SDLK_DOWN, Key::PageDown},
};

constexpr int32_t kWheelNotch = 120;

// Bit of the held mask and the events of a mouse button; false for other buttons.
bool button_events(uint8_t button, uint8_t& bit, EventType& down, EventType& up) {
    if (button == SDL_BUTTON_LEFT) {
        bit = 1, down = EventType::LButtonDown, up = EventType::LButtonUp;
        return true;
    }
    if (button == SDL_BUTTON_RIGHT) {
        bit = 2, down = EventType::RButtonDown, up = EventType::RButtonUp;
        return true;
    }
    return false;
}

}  // namespace

Key key_from_sdl(SDL_Keycode sym) {
    for (const KeyMapping& k : kKeys)
        if (k.sym == sym) return k.key;
    return Key::None;
}

bool SdlEventMapper::translate(const SDL_Event& e, const GameArea& area, bool ui_wants_keyboard, Event& out) {
    out = Event{};
    switch (e.type) {
        case SDL_MOUSEMOTION: return mouse_motion(e.motion, area, out);
        case SDL_MOUSEBUTTONDOWN: return mouse_button(e.button, true, area, out);
        case SDL_MOUSEBUTTONUP: return mouse_button(e.button, false, area, out);
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports its steps with the sign turned, so it is turned back here:
            // flipped with y = -1 gives 1 notch and a delta of 120, like an unflipped y = 1.
            int32_t notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            if (notches == 0) return false;
            out.type = EventType::Wheel;
            out.delta = notches * kWheelNotch;
            out.x = cursor_x_, out.y = cursor_y_;
            return true;
        }
        // While the UI has the keyboard, releases are withheld as well as presses.
        case SDL_KEYDOWN: return !ui_wants_keyboard && key(e.key, true, out);
        case SDL_KEYUP: return !ui_wants_keyboard && key(e.key, false, out);
        case SDL_WINDOWEVENT: return window_event(e.window, out);
        case SDL_QUIT: out.type = EventType::Close; return true;
        default:
            // A wake type of 0 means none was given, so no event is matched against it.
            if (wake_type_ != 0 && e.type == wake_type_) {
                if (e.user.code == kWorkWakeCode) return false;
                out.type = EventType::Paint;
                return true;
            }
            return false;
    }
}

// Moves over the picture, or anywhere while a button pressed on it is held.
bool SdlEventMapper::mouse_motion(const SDL_MouseMotionEvent& m, const GameArea& area, Event& out) {
    int32_t cx, cy;
    bool on_picture = window_to_client(area, m.x, m.y, cx, cy) && !in_menu_strip(area, m.y);
    // With a button held the motion still counts off the picture, so the game can follow a drag
    // out to its release.
    if (!on_picture && !held_) return false;
    cursor_x_ = cx, cursor_y_ = cy;
    out.type = EventType::MouseMove;
    out.x = cx, out.y = cy;
    return true;
}

bool SdlEventMapper::mouse_button(const SDL_MouseButtonEvent& b, bool down, const GameArea& area, Event& out) {
    uint8_t bit;
    EventType down_type, up_type;
    if (!button_events(b.button, bit, down_type, up_type)) return false;
    int32_t cx, cy;
    bool on_picture = window_to_client(area, b.x, b.y, cx, cy) && !in_menu_strip(area, b.y);
    if (down && !on_picture) return false;
    // A release counts if its press was accepted, wherever the pointer is now; one whose press
    // fell on the menu strip or a bar is dropped.
    if (!down && !(held_ & bit)) return false;
    // Each button changes its own bit: with left held (1), pressing right gives 3, and releasing
    // left then leaves 2.
    held_ = down ? uint8_t(held_ | bit) : uint8_t(held_ & ~bit);
    cursor_x_ = cx, cursor_y_ = cy;
    out.type = down ? down_type : up_type;
    out.x = cx, out.y = cy;
    return true;
}

bool SdlEventMapper::window_event(const SDL_WindowEvent& w, Event& out) {
    switch (w.event) {
        case SDL_WINDOWEVENT_CLOSE: out.type = EventType::Close; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: out.type = EventType::FocusLost; return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.type = EventType::FocusGained; return true;
        case SDL_WINDOWEVENT_MINIMIZED: out.type = EventType::Minimized; return true;
        case SDL_WINDOWEVENT_RESTORED: out.type = EventType::Restored; return true;
        case SDL_WINDOWEVENT_MAXIMIZED: out.type = EventType::Maximized; return true;
        // These three may leave the window's content stale, so each asks the game for a repaint.
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: out.type = EventType::Paint; return true;
        default: return false;
    }
}

bool SdlEventMapper::key(const SDL_KeyboardEvent& k, bool down, Event& out) {
    if (k.keysym.sym == SDLK_v) {
        // Self-voicing's key: V alone, pressed (not repeated), acts as its menu item.
        if (!down || k.repeat || (k.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) return false;
        out.type = EventType::Menu;
        out.id = kVoiceMenuCommand;
        return true;
    }
    Key key = key_from_sdl(k.keysym.sym);
    if (key == Key::None) return false;
    out.type = down ? EventType::KeyDown : EventType::KeyUp;
    out.key = key;
    return true;
}

}  // namespace q
