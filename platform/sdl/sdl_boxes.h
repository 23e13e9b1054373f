// The engine's message boxes on the sdl backend: each is shown by a short-lived
// process of this program (box_window.h), drawn with Dear ImGui in the
// interface's Japanese face, in a window of its own that belongs to the game
// window.
#pragma once
#include <string>

#include "platform/message_box.h"

namespace q {

class SdlWindow;

class SdlBoxes final : public MessageBoxes {
public:
    // `program`: the file that shows the boxes (this program, started again);
    // empty for the running program's own file.
    explicit SdlBoxes(SdlWindow* owner = nullptr, std::string program = {})
        : owner_(owner), program_(std::move(program)) {}
    // Modal: on the game window's own thread, the window keeps its picture but
    // takes no input until the box is answered. When no box can be shown (no
    // display), the text goes to stderr and the box gets its last button, so
    // that a question cannot be repeated for ever.
    BoxAnswer show(std::string_view caption, std::string_view text, BoxButtons buttons) override;
    bool can_show() override;

private:
    SdlWindow* owner_;
    std::string program_;
};

}  // namespace q
