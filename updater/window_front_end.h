// The updater's front end over the platform's dialog window.
#pragma once
#include "platform/dialog_window.h"
#include "updater/front_end.h"

namespace q {

// Keeps no state of its own beyond the window reference; plain forwards are inline, while calls
// that need layout, button or icon constants live in the .cpp.
class WindowFrontEnd final : public UpdaterFrontEnd {
public:
    explicit WindowFrontEnd(DialogWindow& window) : window_(window) {}

    Status open() override;
    void set_title(std::string_view utf8) override { window_.set_title(utf8); }
    void set_picture(const uint32_t* pixels) override;
    void set_text(std::string_view utf8) override { window_.set_text(utf8); }
    void set_run_enabled(bool enabled) override;
    void show_window() override { window_.show(); }
    UserChoice wait_choice() override;
    void show(MessageIcon icon, std::string_view utf8_text) override;
    void close() override { window_.close(); }

private:
    // Borrowed, not owned: the DialogWindow must outlive this object, whose destruction does not
    // destroy it.
    DialogWindow& window_;
};

}  // namespace q
