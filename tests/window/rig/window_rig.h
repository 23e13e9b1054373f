// The window test rig: the real engine in a real window on a private X server,
// driven like a player drives it, read through the engine's state dump.
//
//   #include "window/rig/window_rig.h"
//
//   TEST(SdlSomething, Works) {
//       rig::WindowRig w({.window_manager = true, .scale = 2});  // all fields optional
//       QUELON_START_RIG(w);               // skips when Xvfb (or the asked-for parts) is missing
//       ASSERT_TRUE(w.wait_until([](const rig::Json& d) { return d["dialog"].is_null(); }));
//       w.click_menu(18);                  // the menu strip's item by its identifier (設定)
//       ASSERT_TRUE(w.wait_dialog("OPTION"));
//       w.click_control("サウンド");        // a control of the open dialog by its text
//       w.click_control("ＢＧＭ edit");      // a slider row's edit: "LABEL edit"
//       w.key("ctrl+a");  w.type("1000");  w.key("Escape");
//       w.click(320, 400);                 // game coordinates (0..639, 0..479); hold_ms as 3rd
//       w.wheel(+1);  w.key_down("Alt_L");  w.key_up("Alt_L");
//       rig::Json d = w.dump();            // null when the engine did not answer in time
//       EXPECT_TRUE(w.answers_within(1000));  // the main thread answers a dump in time
//       EXPECT_TRUE(w.wait_idle(0.02));    // CPU share of the engine back under 2 %
//       w.screenshot("name");              // the window as shown, PNG in w.out_dir()
//       rig::get(d, "dialog", "controls", "ＢＧＭ");  // a key that may be missing: null
//   }
//
// The dump is the headless runner's plus `window`: `picture`, `size`, `strip`,
// `menu` (items by id with their boxes), `controls` (the open dialog's, by
// text, as drawn), `typing_into` (the box that has the keyboard) and
// `full_screen`, in window units.
//
// Every wait polls a condition until a generous time-out; nothing sleeps a fixed
// time except the hold of a held click or key. The engine runs on a copy of the
// game (its saves stay in the rig's folder), with its own settings folder, the
// display settings file giving the scale, and --dump to a file rewritten on
// SIGUSR1. QUELON_RIG_KEEP=1 keeps the rig's folder (screenshots, logs) after
// the test; it is always kept, and named, when a test failed. A wait that times
// out leaves a screenshot there (timed-out-N.png).
#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace q::rig {

using Json = nlohmann::json;

struct RigOptions {
    bool window_manager = false;  // openbox on the display (else a bare X server)
    int scale = 1;                // the window's scale: 1, 2, 3, or 0 to fit
    bool sound = false;           // PulseAudio with a null sink (else SDL's dummy sound driver)
    std::string game;             // a disc-0 folder to copy; empty: the built demo
    std::vector<std::string> engine_args;                     // more options for quelon34
    std::vector<std::pair<std::string, std::string>> env;     // more environment for quelon34
    int screen_w = 2400, screen_h = 1600;  // room for a 2x window placed centred for 1x
    // False: start() returns once the engine runs, without waiting for the game's
    // window (a start-up message box comes first, or instead); use_window_titled()
    // then picks the window the rig acts on.
    bool game_window = true;
};

// d[k1][k2]... of a dump, or null where a key is missing (a const json's [] must
// not be asked for a key it does not hold).
inline Json get(const Json& j) { return j; }
template <class... Rest>
Json get(const Json& j, const std::string& key, const Rest&... rest) {
    if (!j.is_object() || !j.contains(key)) return nullptr;
    return get(j[key], rest...);
}

// An image of the window: 0x00RRGGBB words, rows top-down.
struct Image {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
    bool empty() const { return px.empty(); }
};

// Pixels that differ between two images inside a rectangle (window units).
int differing_pixels(const Image& a, const Image& b, int x, int y, int w, int h);

class WindowRig {
public:
    explicit WindowRig(RigOptions options = {});
    ~WindowRig();
    WindowRig(const WindowRig&) = delete;
    WindowRig& operator=(const WindowRig&) = delete;

    // Starts the X server, the window manager and PulseAudio when asked, and the
    // engine; returns when its window shows and its first dump came. False with
    // `why` otherwise; skipped() then says whether a program is missing.
    bool start(std::string& why);
    bool skipped() const { return skipped_; }

    // --- input (XTest) ---------------------------------------------------
    // Game coordinates: the 640x480 picture wherever the window shows it.
    void move(int x, int y);
    void click(int x, int y, int hold_ms = 0);
    void right_click(int x, int y, int hold_ms = 0);
    // Window coordinates (the menu strip, dialogs, anything off the picture).
    void move_window(int wx, int wy);
    void click_window(int wx, int wy, int hold_ms = 0, int button = 1);
    void button_down(int button = 1);
    void button_up(int button = 1);
    // The open dialog's control by its text (as the dump names it); false when
    // the dump shows no such control.
    bool click_control(const std::string& text, int hold_ms = 0);
    // The menu strip's item by its identifier (11-18 windowed, 20-27 in the
    // full-screen pop-up); false when the strip does not show it.
    bool click_menu(int id, int hold_ms = 0);
    // A key by its X keysym name ("Escape", "Return", "Alt_L", "F12", "a"),
    // with modifiers in front: "ctrl+a", "shift+Tab".
    void key(const std::string& name, int hold_ms = 0);
    void key_down(const std::string& name);
    void key_up(const std::string& name);
    // ASCII text, a key per character.
    void type(const std::string& text);
    // The wheel: positive steps away from the player (up), negative towards.
    void wheel(int steps);

    // Waits for a shown top-level window titled `title` (UTF-8, its
    // _NET_WM_NAME), of the engine or of a program it started (preferred: a box
    // shares its caption with the game's window), and makes it the window that
    // grab(), key() and the window-coordinate input act on.
    // With `of_another_process`, only a window of another process will do.
    bool use_window_titled(const std::string& title, int timeout_ms = 15000, bool of_another_process = false);
    // That window's legacy title (WM_NAME) as an ICCCM reader decodes it.
    std::string legacy_title();

    // --- state -----------------------------------------------------------
    // The engine's state dump, asked for now; null when it did not come
    // within `timeout_ms`.
    Json dump(int timeout_ms = 10000);
    // Whether a dump comes within `ms`: the main thread is not stuck.
    bool answers_within(int ms = 1000);
    // Polls the dump until `cond` holds; `last` gets the last dump seen.
    bool wait_until(const std::function<bool(const Json&)>& cond, int timeout_ms = 15000, Json* last = nullptr);
    // Polls anything.
    static bool poll(const std::function<bool()>& cond, int timeout_ms = 15000, int every_ms = 20);
    // The dialog `name` is open (END, RESTART, DISCERROR, OPTION,
    // FULLSCREENMENU), or none with an empty name.
    bool wait_dialog(const std::string& name, int timeout_ms = 15000);
    // The open dialog's focus is the control with this text, or its edit field
    // has the keyboard.
    bool wait_focus(const std::string& text, int timeout_ms = 15000);
    // The share of one processor the engine used over `window_ms` (all its
    // threads, from /proc).
    double cpu_share(int window_ms = 1000);
    // Waits until a window of 1 s shows the engine's share under `share`.
    bool wait_idle(double share = 0.02, int timeout_ms = 20000);

    // --- pictures --------------------------------------------------------
    // The window as shown now (XGetImage), window units.
    Image grab();
    // Writes grab() as out_dir()/NAME.png; returns the path (empty on failure).
    std::string screenshot(const std::string& name);
    // Waits until the window's rectangle differs from `before` in more than
    // `min_pixels` pixels.
    bool wait_changed(const Image& before, int x, int y, int w, int h, int timeout_ms = 15000, int min_pixels = 0);
    // Game coordinates to window coordinates, from the last dump's layout.
    std::pair<int, int> to_window(int x, int y);

    // --- the engine ------------------------------------------------------
    pid_t engine_pid() const { return engine_pid_; }
    bool engine_running();
    // Waits for the engine to end on its own; its exit status, -1 if it did not.
    int wait_engine_exit(int timeout_ms = 15000);
    std::string engine_log() const;  // its stderr so far
    const std::filesystem::path& out_dir() const { return dir_; }
    const std::filesystem::path& game_dir() const { return game_; }  // the copy it plays
    const std::string& display() const { return display_; }
    // Stops the engine (SIGKILL).
    void stop_engine();

private:
    bool start_display(std::string& why);
    bool start_window_manager(std::string& why);
    bool start_pulse(std::string& why);
    bool start_engine(std::string& why);
    bool find_window(std::string& why);
    bool focus_window();
    void screen_point(int wx, int wy, int& sx, int& sy);
    void flush();
    void refresh_layout();
    bool skip(std::string& why, const std::string& text);
    void describe_windows();

    RigOptions options_;
    std::filesystem::path dir_, game_, dump_file_;
    std::string display_;
    bool skipped_ = false;
    pid_t xvfb_pid_ = -1, wm_pid_ = -1, pulse_pid_ = -1, engine_pid_ = -1;
    int engine_status_ = -1;
    void* dpy_ = nullptr;  // Display*
    unsigned long window_ = 0;
    Json layout_;  // the last dump's "window"
    int timeouts_ = 0;
};

}  // namespace q::rig

// Starts the rig in a test: skips the test when a program it needs is missing,
// fails it when the rig cannot start otherwise.
#define QUELON_START_RIG(rig_object)                                     \
    do {                                                                 \
        std::string quelon_rig_why_;                                     \
        if (!(rig_object).start(quelon_rig_why_)) {                      \
            if ((rig_object).skipped()) GTEST_SKIP() << quelon_rig_why_; \
            FAIL() << quelon_rig_why_;                                   \
        }                                                                \
    } while (0)
