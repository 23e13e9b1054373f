// The game window: a 640x480 client area with a menu strip, presenting frames
// from a bottom-up 32-bit BGRA frame buffer, delivering events.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.h"
#include "common/screen_size.h"

#include "platform/cursor_image.h"
#include "platform/dialog_panel.h"
#include "platform/display_prefs.h"
#include "platform/events.h"
#include "platform/field_panel.h"
#include "platform/menu_model.h"
#include "platform/movie_planes.h"

namespace q {

// What one present changed: a few rectangles (top-down screen coordinates) or
// the whole frame. Fixed size, so that presenting never allocates; a change that
// needs more rectangles becomes the whole frame.
struct FrameChange {
    struct Rect {
        int32_t x = 0, y = 0, w = 0, h = 0;
    };
    static constexpr int kMaxRects = 8;
    bool whole = false;
    int count = 0;
    std::array<Rect, kMaxRects> rect{};

    static FrameChange everything() {
        FrameChange c;
        c.whole = true;
        return c;
    }
    // Empty rectangles are left out.
    void add(int32_t x, int32_t y, int32_t w, int32_t h) {
        if (whole || w <= 0 || h <= 0) return;
        if (count == kMaxRects) {
            whole = true;
            return;
        }
        rect[size_t(count++)] = Rect{x, y, w, h};
    }
    bool empty() const { return !whole && count == 0; }
};

// Where the window shows things, in window units (X pixels where the display
// has no scaling), as last drawn: for tests that drive the real window.
struct ScreenLayout {
    struct Box {
        int32_t x = 0, y = 0, w = 0, h = 0;
        bool drawn = false;
    };
    int32_t window_w = 0, window_h = 0;
    Box picture;                                  // the 640x480 game area
    bool strip_shown = false;                     // the menu strip (full screen: the pop-up)
    int32_t strip_h = 0;
    std::array<Box, kMenuStripItems> menu_items;  // by position in the strip
    std::array<int32_t, kMenuStripItems> menu_ids{};  // their menu identifiers
    std::array<Box, kPanelControls> controls;     // the open dialog's, by index
    int32_t typing_into = -1;                     // the control whose edit field has the keyboard
    bool full_screen = false;
};

struct WindowConfig {
    std::string title;  // UTF-8
    int32_t x = 0, y = 0;
};

class Window {
public:
    virtual ~Window() = default;
    // Creates the window; fails with a message when the display cannot be used.
    virtual Status open(const WindowConfig& config) = 0;
    virtual void close() = 0;
    virtual void set_title(std::string_view utf8) = 0;
    virtual void set_menu(const MenuStrip& menu) = 0;
    // Shows the open dialog over the game (copied), or none with nullptr.
    virtual void set_dialog(const DialogPanel* panel) { (void)panel; }
    // Shows the text-input fields over the game (copied).
    virtual void set_fields(const FieldPanel& fields) { (void)fields; }
    // Full screen: the whole desktop, the frame scaled with its aspect kept, and
    // the menu strip only while `popup_shown`.
    virtual void set_full_screen(bool on) { (void)on; }
    virtual void set_popup_shown(bool shown) { (void)shown; }
    virtual void set_cursor_visible(bool shown) { (void)shown; }
    // The game's animated cursor over the window (copied); nullptr for the
    // system arrow.
    virtual void set_cursor_animation(const CursorAnimation* cursor) { (void)cursor; }
    // A picture dialogs show by name (a Picture or PictureButton control's
    // text): RGBA bytes, rows top-down, copied. Main thread.
    virtual void set_picture(std::string_view name, int width, int height, const uint8_t* rgba) {
        (void)name, (void)width, (void)height, (void)rgba;
    }
    // The picture's scale (the window is resized to it) and filter.
    virtual void set_display(const DisplayPrefs& prefs) { (void)prefs; }
    virtual void minimise() {}
    // A page's text for the clipboard (any thread); never set while a text
    // field has the keyboard.
    virtual void offer_clipboard(std::string_view utf8) { (void)utf8; }
    // Opens a web address in the user's browser.
    virtual void open_url(std::string_view url) { (void)url; }
    // Copies a rectangle (top-down screen coordinates) of the bottom-up frame
    // (640x480 pixels, 0xAARRGGBB words) into the window's present buffer.
    virtual void present(const uint32_t* frame, int x, int y, int w, int h) = 0;
    // Presents one frame's changes together: the window may show the parts
    // outside them as they were. The window's own buffer may upload only these.
    virtual void present_changes(const uint32_t* frame, const FrameChange& change) {
        if (change.whole) return present(frame, 0, 0, kScreenWidth, kScreenHeight);
        for (int i = 0; i < change.count; ++i) {
            const FrameChange::Rect& r = change.rect[size_t(i)];
            present(frame, r.x, r.y, r.w, r.h);
        }
    }
    // A window that shows movie pictures as their decoder gives them (planar
    // YUV, converted and scaled by the window's renderer) says so; the movie
    // player then hands it present_movie() frames instead of presented frames.
    virtual bool shows_movie_planes() const { return false; }
    // Any thread: shows the picture (copied) over the client area, the game's
    // frame hidden, until end_movie().
    virtual void present_movie(const MoviePlanes& picture) { (void)picture; }
    virtual void end_movie() {}
    // Takes the next pending event; false when none waits.
    virtual bool poll_event(Event& out) = 0;
    // Blocks until an event may be waiting or `timeout_ms` passed (main loop use).
    virtual void wait_event(uint32_t timeout_ms) = 0;
    // Ends a wait_event of the main thread early: work may have been posted for
    // it (any thread; cheap when called often).
    virtual void wake_main() {}
    // Draws the presented frame and the UI (main thread).
    virtual void render() = 0;
    // Cursor position in client coordinates.
    virtual void cursor_pos(int32_t& x, int32_t& y) = 0;
    // The cursor's height above the window's top edge in window units: in full
    // screen the picture is scaled and centred, and the pop-up strip belongs to
    // the screen's top edge, not the picture's.
    virtual int32_t pointer_window_y() {
        int32_t x = 0, y = 0;
        cursor_pos(x, y);
        return y;
    }
    // Top-left corner of the window on the screen.
    virtual void position(int32_t& x, int32_t& y) = 0;
    // What the last drawn frame showed where (main thread).
    virtual void layout(ScreenLayout& out) { out = {}; }
};

}  // namespace q
