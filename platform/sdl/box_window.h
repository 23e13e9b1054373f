// One message box in a window of its own, its text drawn with Dear ImGui in the
// interface's Japanese face (as the dialogs are). The engine shows each box in a
// short-lived process of its own (the same program started with
// kBoxProgramFlag), so that a box asked for on any thread, with the engine lock
// held or before the game window exists, never shares SDL's event queue or
// windows with the game.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/message_box.h"

namespace q {

struct BoxRequest {
    std::string caption;  // UTF-8
    std::string text;     // UTF-8
    BoxButtons buttons = BoxButtons::Ok;
    uint64_t owner = 0;   // the X window the box belongs to (0: none)
    bool over_owner = false;
    int owner_x = 0, owner_y = 0, owner_w = 0, owner_h = 0;  // where the owner is, to centre on it
};

// The first argument that makes the program show one box and end.
inline constexpr const char* kBoxProgramFlag = "--message-box";

// The box program's exit statuses: one per answer; anything else means the box
// could not be shown.
inline constexpr int kBoxExitOk = 10, kBoxExitYes = 11, kBoxExitNo = 12;
inline constexpr int kBoxExitNotShown = 3;

// The arguments that carry `request` to the box program (after the flag), and
// back. parse_box_arguments is false for a malformed list.
std::string box_buttons_word(BoxButtons buttons);
bool parse_box_arguments(int argc, const char* const* argv, BoxRequest& out);

// Shows the box and waits for the player: Enter or Space presses the focused
// button (the first one at first), Esc and the close button answer OK or No,
// Y and N answer a yes/no box, Tab and the arrows move the focus. Nothing when
// no window can be opened.
std::optional<BoxAnswer> show_box_window(const BoxRequest& request);

// The box program: argv[1] is kBoxProgramFlag. Returns its exit status.
int run_box_program(int argc, const char* const* argv);

}  // namespace q
