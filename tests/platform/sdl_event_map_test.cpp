/*
 * Feeds hand-built SDL events to SdlEventMapper::translate and checks whether each is delivered
 * and with what type, key, position or wheel delta. No window is opened: the helpers zero an event
 * and fill in a few fields, and the layout comes in as a GameArea. The mapper remembers held
 * buttons from one call to the next, so the mouse tests depend on whether it is new or reused. The
 * bool before the output says that the UI is taking the keyboard.
 */
#include "platform/sdl/sdl_event_map.h"

#include <gtest/gtest.h>

namespace q {
namespace {

// An event number in SDL's user range. The mapper knows it only when it is passed to the
// constructor, as WindowEvents does.
constexpr uint32_t kWake = SDL_USEREVENT + 7;

// The initial window: a 20-unit strip, the picture at (0, 20) at scale 1.
GameArea initial_area() { return compute_game_area(640, 500, 640, 500, 20); }

// Positions are window coordinates, with the strip included, so y = 25 in the initial window is
// row 5 of the picture.
SDL_Event button(uint32_t type, uint8_t which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Only the key symbol is set; scancode and modifiers stay zero, so the mapping has to work from
// the symbol alone.
SDL_Event key(uint32_t type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}

SDL_Event window(uint8_t what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Left, right and keypad variants fold into one game key, and a release maps like its press. Keys
// outside the table are refused, and so is a mapped key while the UI is typing.
TEST(SdlEventMap, Keys) {
    struct Case {
        SDL_Keycode sym;
        Key key;
    } cases[] = {
        {SDLK_RETURN, Key::Enter}, {SDLK_KP_ENTER, Key::Enter}, {SDLK_SPACE, Key::Space},
        {SDLK_ESCAPE, Key::Esc},   {SDLK_HOME, Key::Home},      {SDLK_END, Key::End},
        {SDLK_PAGEUP, Key::PageUp}, {SDLK_PAGEDOWN, Key::PageDown}, {SDLK_LCTRL, Key::Ctrl},
        {SDLK_RCTRL, Key::Ctrl},   {SDLK_LALT, Key::Alt},       {SDLK_RALT, Key::Alt},
        {SDLK_F4, Key::F4},
    };
    SdlEventMapper mapper;
    for (const Case& c : cases) {
        Event out;
        ASSERT_TRUE(mapper.translate(key(SDL_KEYDOWN, c.sym), initial_area(), false, out)) << c.sym;
        EXPECT_EQ(out.type, EventType::KeyDown);
        EXPECT_EQ(out.key, c.key);
        ASSERT_TRUE(mapper.translate(key(SDL_KEYUP, c.sym), initial_area(), false, out));
        EXPECT_EQ(out.type, EventType::KeyUp);
    }
    Event out;
    EXPECT_FALSE(mapper.translate(key(SDL_KEYDOWN, SDLK_a), initial_area(), false, out));
    EXPECT_FALSE(mapper.translate(key(SDL_KEYDOWN, SDLK_F3), initial_area(), false, out));
    EXPECT_FALSE(mapper.translate(key(SDL_KEYDOWN, SDLK_RETURN), initial_area(), true, out));  // typing in the UI
}

// SDL counts whole notches and the game wants 120 for each, with the sign kept: -2 gives -240. A
// flipped direction negates the result, so 1 gives -120.
TEST(SdlEventMap, WheelNotchesAre120) {
    struct Case {
        int y;
        uint32_t direction;
        int32_t delta;
    } cases[] = {{1, SDL_MOUSEWHEEL_NORMAL, 120}, {-2, SDL_MOUSEWHEEL_NORMAL, -240}, {1, SDL_MOUSEWHEEL_FLIPPED, -120}};
    SdlEventMapper mapper;
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = c.y;
        e.wheel.direction = c.direction;
        Event out;
        ASSERT_TRUE(mapper.translate(e, initial_area(), false, out));
        EXPECT_EQ(out.type, EventType::Wheel);
        EXPECT_EQ(out.delta, c.delta);
    }
    // A sideways notch leaves wheel.y at 0, and no event is made from it, not even one with a zero
    // delta.
    SDL_Event sideways{};
    sideways.type = SDL_MOUSEWHEEL;
    sideways.wheel.x = 1;
    Event out;
    EXPECT_FALSE(mapper.translate(sideways, initial_area(), false, out));
}

// Delivered positions have the picture's corner taken off: (100, 25) less (0, 20) is (100, 5), and
// with bars (500, 300) less (180, 120) is (320, 180). The point (639, 499) is the last pixel of
// the picture, so it guards the far edge.
TEST(SdlEventMap, PressesOnTheStripOrBarsAreNotTheGames) {
    GameArea bars = compute_game_area(1000, 700, 1000, 700, 20);  // picture at (180, 120)
    struct Case {
        SDL_Event e;
        const GameArea area;
        bool delivered;
        EventType type;
        int32_t x, y;
    } cases[] = {
        {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 5), initial_area(), false, EventType::None, 0, 0},
        {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 25), initial_area(), true, EventType::LButtonDown, 100, 5},
        {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 639, 499), initial_area(), true, EventType::RButtonDown, 639, 479},
        {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 100, 25), initial_area(), false, EventType::None, 0, 0},
        {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 300), bars, false, EventType::None, 0, 0},
        {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 500, 300), bars, true, EventType::LButtonDown, 320, 180},
        {motion(100, 5), initial_area(), false, EventType::None, 0, 0},
        {motion(100, 300), bars, false, EventType::None, 0, 0},
        {motion(181, 121), bars, true, EventType::MouseMove, 1, 1},
        {button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 25), initial_area(), false, EventType::None, 0, 0},
    };
    for (const Case& c : cases) {
        // A shared mapper would carry the held button of an earlier row into the later ones; the
        // moves off the picture and the lone release at the end would then be delivered.
        SdlEventMapper mapper;  // no button held
        Event out;
        EXPECT_EQ(mapper.translate(c.e, c.area, false, out), c.delivered) << int(c.e.type) << " " << c.e.button.x;
        // A refused event must leave the output at its defaults, which is why those rows expect
        // None at (0, 0).
        EXPECT_EQ(out.type, c.type);
        EXPECT_EQ(out.x, c.x);
        EXPECT_EQ(out.y, c.y);
    }
}

TEST(SdlEventMap, AHeldButtonFollowsTheMouseOffThePicture) {
    SdlEventMapper mapper;
    Event out;
    ASSERT_TRUE(mapper.translate(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 30), initial_area(), false, out));
    // While the button is held the position is clamped to the picture: x 700 becomes 639, and y 5
    // - 20 = -15 becomes 0.
    ASSERT_TRUE(mapper.translate(motion(700, 5), initial_area(), false, out));  // dragged over the strip
    EXPECT_EQ(out.type, EventType::MouseMove);
    EXPECT_EQ(out.x, 639);
    EXPECT_EQ(out.y, 0);
    EXPECT_EQ(mapper.cursor_x(), 639);
    // The right button was never pressed on the picture: its release is not delivered.
    EXPECT_FALSE(mapper.translate(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 700, 5), initial_area(), false, out));
    // The release is delivered although it happens off the picture, because its press was;
    // otherwise the game would go on seeing the button as down.
    ASSERT_TRUE(mapper.translate(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 700, 5), initial_area(), false, out));
    EXPECT_EQ(out.type, EventType::LButtonUp);
    EXPECT_FALSE(mapper.translate(motion(700, 5), initial_area(), false, out));  // released: off the picture again
    // The position is on the picture, but the button is already up: a release needs a delivered
    // press before it.
    EXPECT_FALSE(mapper.translate(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 30), initial_area(), false, out));
}

TEST(SdlEventMap, WindowEvents) {
    struct Case {
        SDL_Event e;
        bool delivered;
        EventType type;
    } cases[] = {
        {window(SDL_WINDOWEVENT_CLOSE), true, EventType::Close},
        {window(SDL_WINDOWEVENT_FOCUS_LOST), true, EventType::FocusLost},
        {window(SDL_WINDOWEVENT_MINIMIZED), true, EventType::Minimized},
        {window(SDL_WINDOWEVENT_RESTORED), true, EventType::Restored},
        {window(SDL_WINDOWEVENT_EXPOSED), true, EventType::Paint},
        {window(SDL_WINDOWEVENT_SIZE_CHANGED), true, EventType::Paint},
        {window(SDL_WINDOWEVENT_MOVED), false, EventType::None},
        {window(SDL_WINDOWEVENT_FOCUS_GAINED), true, EventType::FocusGained},
    };
    // Built with the wake number so that the user event further down is recognised.
    SdlEventMapper mapper(kWake);
    for (const Case& c : cases) {
        Event out;
        EXPECT_EQ(mapper.translate(c.e, initial_area(), false, out), c.delivered) << int(c.e.window.event);
        EXPECT_EQ(out.type, c.type) << int(c.e.window.event);
    }
    SDL_Event e{};
    Event out;
    e.type = SDL_QUIT;
    ASSERT_TRUE(mapper.translate(e, initial_area(), false, out));
    EXPECT_EQ(out.type, EventType::Close);
    e.type = kWake;
    ASSERT_TRUE(mapper.translate(e, initial_area(), false, out));
    EXPECT_EQ(out.type, EventType::Paint);
    // The neighbouring user event is not the wake event and must not cause a repaint.
    e.type = kWake + 1;
    EXPECT_FALSE(mapper.translate(e, initial_area(), false, out));
}

}  // namespace
}  // namespace q
