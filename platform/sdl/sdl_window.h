// The game window on SDL2: the presented frame scaled into the area below a menu
// strip drawn with Dear ImGui, SDL events turned into the game's events.
#pragma once
#include <atomic>
#include <SDL.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/cursor_player.h"
#include "platform/sdl/dialog_view.h"
#include "platform/sdl/field_view.h"
#include "platform/sdl/game_area.h"
#include "platform/sdl/imgui_setup.h"
#include "platform/sdl/menu_strip_view.h"
#include "platform/sdl/present_buffer.h"
#include "platform/sdl/screenshot_key.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_event_map.h"
#include "platform/window.h"

namespace q {

class StopSignals;

// Interface drawn over the game area in every frame (dialogs, pop-up strips).
class UiOverlay {
public:
    virtual ~UiOverlay() = default;
    // Called inside the ImGui frame on the main thread; `area` is where the picture is.
    virtual void draw_ui(const GameArea& area) = 0;
};

// Where a message box of another process goes: the game window's native id and
// its place on the screen (all 0 when there is no window).
struct BoxOwner {
    uint64_t id = 0;
    int x = 0, y = 0, w = 0, h = 0;
};

struct SdlWindowOptions {
    float ui_font_px = 14.0f;
    int strip_height = 20;               // logical units
    const char* ui_extra_text = nullptr;  // glyphs the interface needs beyond the Japanese set
    StopSignals* stop_signals = nullptr;  // when set, a stop signal arrives as a Terminate event
};

class SdlWindow final : public Window {
public:
    explicit SdlWindow(const SdlWindowOptions& options = {});
    ~SdlWindow() override;

    Status open(const WindowConfig& config) override;
    void close() override;
    void set_title(std::string_view utf8) override;   // any thread
    void set_menu(const MenuStrip& menu) override;    // any thread
    void set_dialog(const DialogPanel* panel) override;  // main thread
    void set_fields(const FieldPanel& fields) override;  // main thread
    void set_full_screen(bool on) override;             // main thread
    void set_popup_shown(bool shown) override;          // main thread
    void open_url(std::string_view url) override;       // main thread
    void set_cursor_visible(bool shown) override;       // main thread
    void set_cursor_animation(const CursorAnimation* cursor) override;  // main thread
    void set_picture(std::string_view name, int width, int height, const uint8_t* rgba) override;  // main thread
    const CursorPlayer& cursor_player() const { return cursor_; }
    void set_display(const DisplayPrefs& prefs) override;  // main thread
    // A page's text for the clipboard (any thread): set by the main thread,
    // and dropped while a text field has the keyboard.
    void offer_clipboard(std::string_view utf8) override;
    void minimise() override;                           // main thread
    void present(const uint32_t* frame, int x, int y, int w, int h) override;  // any thread
    void present_changes(const uint32_t* frame, const FrameChange& change) override;  // any thread
    bool shows_movie_planes() const override { return true; }
    void present_movie(const MoviePlanes& picture) override;  // any thread
    void end_movie() override;                                // any thread
    bool poll_event(Event& out) override;             // main thread
    void wait_event(uint32_t timeout_ms) override;    // main thread
    void wake_main() override;                        // any thread
    void render() override;                           // main thread
    void cursor_pos(int32_t& x, int32_t& y) override;  // any thread
    int32_t pointer_window_y() override;               // any thread
    void position(int32_t& x, int32_t& y) override;    // any thread
    void layout(ScreenLayout& out) override;            // main thread

    // Main thread.
    // Draws a frame like render() and reads it back before showing it: the whole
    // output, 0xAARRGGBB words, rows top-down, output pixels.
    bool capture(std::vector<uint32_t>& argb, int& width, int& height);
    // The file the last screenshot key press wrote (empty when it failed).
    const std::string& last_screenshot() const { return screenshot_.last_path(); }
    void set_overlay(UiOverlay* overlay) { overlay_ = overlay; }
    void set_fullscreen(bool on);
    void set_menu_visible(bool visible) { menu_visible_ = visible; }
    GameArea game_area() const;
    SDL_Window* sdl_window() const { return window_; }
    ImGuiLayer& ui() { return ui_; }
    bool on_main_thread() const { return std::this_thread::get_id() == main_thread_; }
    // Any thread: what a message box needs to sit over the window.
    BoxOwner box_owner();
    // Main thread, while a message box of another process is up, until
    // `answered` is true: the window keeps its picture (drawn again when
    // uncovered or when a frame comes) and takes no input; other events wait.
    void wait_while_boxed(const std::function<bool()>& answered);

private:
    Status create_window(const WindowConfig& config);
    Status create_renderer();
    void wake();
    void apply_pending();
    void handle_sdl_event(const SDL_Event& e);
    void push_pending(const Event& e);
    bool pop_pending(Event& out);
    void draw_frame();
    void upload_changes();
    void restore_texture(bool device_lost);
    void draw_picture(const GameArea& area);
    bool draw_movie(const GameArea& area);
    void upload_movie();
    void draw_interface(const GameArea& area);
    bool input_method_event(const SDL_Event& e);
    bool dialog_key(const SDL_Event& e) const;
    void cover_desktop(bool on);
    void follow_text_input();
    void take_screenshot();
    void destroy_pictures();

    SdlWindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* movie_texture_ = nullptr;  // the movie's picture at its own size, planar YUV
    int movie_texture_w_ = 0, movie_texture_h_ = 0;
    uint32_t movie_format_ = SDL_PIXELFORMAT_ARGB8888;
    bool video_ready_ = false;
    std::atomic<uint32_t> wake_type_{0};  // read by the threads that wake the main thread
    std::atomic<bool> work_wake_posted_{false};  // one wake for posted work waits in the queue
    std::thread::id main_thread_;
    ImGuiLayer ui_;
    MenuStripView strip_view_;
    DialogView dialog_view_;
    FieldView field_view_;
    CursorPlayer cursor_;
    bool text_input_on_ = false;
    std::vector<Event> ui_events_;
    std::vector<SDL_Texture*> pictures_;  // the dialogs' pictures, shown by the dialog view
    bool full_screen_ = false;
    bool covering_ = false;   // full screen without a window manager: the window covers the display
    SDL_Rect windowed_{};     // the window's place before it covered the display
    bool popup_shown_ = false;
    DisplayPrefs display_;
    UiOverlay* overlay_ = nullptr;
    bool menu_visible_ = true;
    PresentBuffer present_;
    std::vector<uint32_t> shot_;  // the screenshot key's copy of the frame
    SdlEventMapper mapper_;
    ScreenshotKey screenshot_;
    SdlGamepads gamepads_;
    std::vector<Event> pending_;  // main thread only; pending_[head_..] wait
    size_t head_ = 0;

    std::mutex movie_mutex_;  // guards the movie's picture handed over by its thread
    std::vector<uint8_t> movie_yuv_;
    MoviePlanes movie_;      // pointing into movie_yuv_
    bool movie_on_ = false;  // a movie covers the game's frame
    bool movie_fresh_ = false;  // a picture not yet uploaded

    std::mutex mutex_;  // guards the members below, shared with other threads
    std::string title_;
    bool title_dirty_ = false;
    MenuStrip menu_;
    bool menu_dirty_ = false;
    std::string clipboard_;
    bool clipboard_dirty_ = false;
    int32_t cursor_x_ = 0, cursor_y_ = 0;
    int32_t pointer_window_y_ = 1 << 20;  // unknown: far below the top edge
    int32_t pos_x_ = 0, pos_y_ = 0;
    uint64_t native_id_ = 0;
};

}  // namespace q
