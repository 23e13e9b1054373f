// Message boxes shown with SDL_ShowMessageBox.
#pragma once
#include "platform/message_box.h"

namespace q {

class SdlWindow;

class SdlBoxes final : public MessageBoxes {
public:
    // With a window, boxes shown on its thread are modal to it; boxes shown on
    // other threads stand alone.
    explicit SdlBoxes(SdlWindow* owner = nullptr) : owner_(owner) {}
    // When no box can be shown (no display), the text goes to stderr and the box
    // gets its last button, so that a question cannot be repeated for ever.
    BoxAnswer show(std::string_view caption, std::string_view text, BoxButtons buttons) override;

private:
    SdlWindow* owner_;
};

}  // namespace q
