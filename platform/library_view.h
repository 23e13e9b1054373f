// The game library's window: a list of games with their titles, newest save
// (thumbnail and date) and when each was last played, and the actions on them.
// The view draws and reads input; what an action does is the caller's. Texts are
// UTF-8.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"

namespace q {

struct LibraryRow {
    std::string name;         // the library's name of the game
    std::string title;        // from its game data file; the reason when it cannot be read
    std::string folder;
    std::string last_played;  // ready to show ("2027-01-04 21:05", "まだ遊んでいません")
    std::string save;         // the newest save ("スロット 3 · 2027-01-04 21:10"), or none
    int thumb_w = 0, thumb_h = 0;
    std::vector<uint32_t> thumbnail;  // top-down 0xAARRGGBB, thumb_w x thumb_h
    bool playable = true;             // false when its game data cannot be read
};

struct LibraryModel {
    std::vector<LibraryRow> rows;
    std::string message;      // the outcome of the last action
    bool message_is_error = false;
    std::string start_folder;  // where the choosers open
    uint32_t revision = 0;     // changes whenever the rows change (thumbnails are uploaded again)
};

enum class LibraryActionKind : uint8_t { Quit, Add, Remove, Play, Update };

struct LibraryAction {
    LibraryActionKind kind = LibraryActionKind::Quit;
    int row = -1;          // Remove, Play, Update
    std::string path;      // Add: the chosen folder; Update: the chosen package file
};

class LibraryView {
public:
    virtual ~LibraryView() = default;
    // Opens the window; fails with the reason when there is no display.
    virtual Status open(const std::string& title) = 0;
    // Shows the model and runs until the player asks for an action (closing the
    // window is Quit). Removing asks the player to confirm before it returns.
    virtual LibraryAction next_action(const LibraryModel& model) = 0;
    // Hides the window while another program has the screen, and shows it again.
    virtual void set_visible(bool visible) = 0;
    virtual void close() = 0;
};

}  // namespace q
