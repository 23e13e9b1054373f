/*
 * Adapts the updater's front-end calls to a dialog window, filling in the layout, picture size and
 * caption that callers do not pass, and translating button ids and icons between the two
 * interfaces.
 */
#include "updater/window_front_end.h"

#include "updater/dialog_layout.h"
#include "updater/package_layout.h"
#include "updater/update_messages.h"

namespace q {

Status WindowFrontEnd::open() { return window_.open("", updater_dialog_layout()); }

void WindowFrontEnd::set_picture(const uint32_t* pixels) {
    // The pointer carries no size, so the buffer must match the package's fixed picture
    // dimensions.
    window_.set_picture(pixels, package::kPictureWidth, package::kPictureHeight);
}

void WindowFrontEnd::set_run_enabled(bool enabled) { window_.set_button_enabled(kRunButton, enabled); }

UserChoice WindowFrontEnd::wait_choice() {
    // Any result other than kRunButton becomes Cancel, so an unrecognised id cannot start a run.
    return window_.wait_button() == kRunButton ? UserChoice::Run : UserChoice::Cancel;
}

void WindowFrontEnd::show(MessageIcon icon, std::string_view utf8_text) {
    window_.message(update_text::kCaption, utf8_text,
                    icon == MessageIcon::Warning ? DialogIcon::Warning : DialogIcon::Information);
}

}  // namespace q
