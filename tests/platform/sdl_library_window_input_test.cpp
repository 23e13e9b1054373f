// The game library's window answers the keyboard and the gamepad: keys and pad
// buttons arrive as SDL events while the window runs (on SDL's offscreen
// driver, no display needed), and the action it returns says what they did.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_library_window.h"

namespace q {
namespace {

struct Press {
    bool pad = false;
    int code = 0;  // an SDL key code, or a game controller button
};

Press key(SDL_Keycode k) { return {false, int(k)}; }
Press pad(SDL_GameControllerButton b) { return {true, int(b)}; }

// Callable from the feeder thread: SDL_PushEvent copies the event into SDL's queue, so the local
// one may go at once. Only the press is sent, no release, so the window has to act on the press
// alone.
void push(const Press& p) {
    SDL_Event e{};
    if (p.pad) {
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = Uint8(p.code);
        e.cbutton.state = SDL_PRESSED;
    } else {
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDL_Keycode(p.code);
        e.key.state = SDL_PRESSED;
    }
    SDL_PushEvent(&e);
}

// Two rows are the fewest that let Down move the choice and let a returned row of 1 be told from
// the starting row 0.
LibraryModel two_games() {
    LibraryModel m;
    for (const char* title : {"QUELON34 Demo", "二つ目のゲーム"}) {
        LibraryRow r;
        r.name = title;
        r.title = title;
        r.folder = "/nowhere/0/";
        r.last_played = "まだ遊んでいません";
        r.save = "セーブなし";
        m.rows.push_back(r);
    }
    m.revision = 1;
    return m;
}

// Runs the window with the presses coming one by one while it waits; a run
// that gives no action within five seconds is closed (and reads as Quit).
// `gap_ms` 0 sends them all at once, as a fast typist may within one frame.
LibraryAction run_with(const std::vector<Press>& presses, int gap_ms = 120) {
    SdlLibraryWindow window;
    Status opened = window.open("library");
    // Leaves before the feeder exists, since a std::thread destroyed without a join ends the
    // program.
    if (!opened) {
        ADD_FAILURE() << opened.message();
        return {};
    }
    // Shared by both threads: it ends the feeder's wait early and keeps it from sending a quit
    // once the action is there.
    std::atomic<bool> done{false};
    std::thread feeder([&] {
        // Gives next_action, called below on this thread, time to be waiting before the first
        // press.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        for (const Press& p : presses) {
            push(p);
            std::this_thread::sleep_for(std::chrono::milliseconds(gap_ms));
        }
        // 50 steps of 100 ms make the five seconds, counted from the last press; short steps let a
        // finished run end within about a tenth of a second.
        for (int i = 0; i < 50 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        if (!done) SDL_PushEvent(&quit);
    });
    LibraryModel model = two_games();
    LibraryAction a = window.next_action(model);
    // Set before the join, or each run would last the full five seconds and leave a quit event in
    // the queue.
    done = true;
    feeder.join();
    window.close();
    return a;
}

class SdlLibraryWindowInput : public ::testing::Test {
protected:
    // SDL reads the variable when its video part starts, so it must be set before run_with opens
    // the window. TearDown removes it so that later tests in the same process choose their own
    // driver.
    void SetUp() override { ::setenv("SDL_VIDEODRIVER", "offscreen", 1); }
    void TearDown() override { ::unsetenv("SDL_VIDEODRIVER"); }
};

TEST_F(SdlLibraryWindowInput, KeysAndPadButtonsGiveTheirActions) {
    struct Case {
        const char* what;
        std::vector<Press> presses;
        LibraryActionKind kind;
        int row;
    } cases[] = {
        {"Enter plays the chosen game", {key(SDLK_DOWN), key(SDLK_RETURN)}, LibraryActionKind::Play, 1},
        {"Up stops at the first game", {key(SDLK_UP), key(SDLK_RETURN)}, LibraryActionKind::Play, 0},
        {"Esc quits", {key(SDLK_ESCAPE)}, LibraryActionKind::Quit, 0},
        {"R asks, Enter removes", {key(SDLK_DOWN), key(SDLK_r), key(SDLK_RETURN)}, LibraryActionKind::Remove, 1},
        {"R asks, Esc keeps it, then Enter plays", {key(SDLK_r), key(SDLK_ESCAPE), key(SDLK_RETURN)},
         LibraryActionKind::Play, 0},
        {"the pad's down and A play", {pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN), pad(SDL_CONTROLLER_BUTTON_A)},
         LibraryActionKind::Play, 1},
        {"the pad's B quits", {pad(SDL_CONTROLLER_BUTTON_B)}, LibraryActionKind::Quit, 0},
        {"the pad's Back asks, A removes", {pad(SDL_CONTROLLER_BUTTON_BACK), pad(SDL_CONTROLLER_BUTTON_A)},
         LibraryActionKind::Remove, 0},
        {"the pad's Y opens the chooser, B leaves it, B quits",
         {pad(SDL_CONTROLLER_BUTTON_Y), pad(SDL_CONTROLLER_BUTTON_B), pad(SDL_CONTROLLER_BUTTON_B)},
         LibraryActionKind::Quit, 0},
        {"keys right after R belong to the question", {key(SDLK_DOWN), key(SDLK_r), key(SDLK_ESCAPE), key(SDLK_UP),
                                                       key(SDLK_RETURN)},
         LibraryActionKind::Play, 0},
    };
    // Each case gets a window of its own, so the choice starts at row 0 every time. In the last
    // case Down goes to row 1, R asks, Esc answers the question, Up goes back to row 0 and Enter
    // plays it.
    for (const Case& c : cases) {
        LibraryAction a = run_with(c.presses);
        EXPECT_EQ(int(a.kind), int(c.kind)) << c.what;
        // Quit concerns no game, so its row is not compared.
        if (c.kind != LibraryActionKind::Quit) {
            EXPECT_EQ(a.row, c.row) << c.what;
        }
    }
}

TEST_F(SdlLibraryWindowInput, KeysThatComeTogetherAreNotLostWhenTheScreenChanges) {
    // With no gap, Enter is already queued when R brings up the question. It must reach the
    // question and remove row 1; if it were dropped, the run would end as Quit, and if the list
    // took it, as Play.
    LibraryAction removed = run_with({key(SDLK_DOWN), key(SDLK_r), key(SDLK_RETURN)}, 0);
    EXPECT_EQ(int(removed.kind), int(LibraryActionKind::Remove));
    EXPECT_EQ(removed.row, 1);
    // The same in the other direction: Esc closes the question, and the Down and Enter queued
    // behind it must still reach the list, which gives Play with row 1.
    LibraryAction played = run_with({key(SDLK_r), key(SDLK_ESCAPE), key(SDLK_DOWN), key(SDLK_RETURN)}, 0);
    EXPECT_EQ(int(played.kind), int(LibraryActionKind::Play));
    EXPECT_EQ(played.row, 1);
}

TEST_F(SdlLibraryWindowInput, ThePadsXInTheFolderChooserAddsTheOpenFolder) {
    // The chooser is expected to open at the home folder, or at the root when HOME is unset or
    // empty, so X pressed straight after Y adds that folder.
    const char* home = std::getenv("HOME");
    LibraryAction a = run_with({pad(SDL_CONTROLLER_BUTTON_Y), pad(SDL_CONTROLLER_BUTTON_X)});
    EXPECT_EQ(int(a.kind), int(LibraryActionKind::Add));
    std::string expected = home && *home ? home : "/";
    // The returned path ends in one slash: a home of /home/a is expected as /home/a/, while the
    // root already has its slash and stays as it is.
    if (expected.back() != '/') expected += '/';
    EXPECT_EQ(a.path, expected);
}

}  // namespace
}  // namespace q
