#include "updater/dialog_layout.h"

#include <string>

#include "updater/package_layout.h"
#include "updater/update_messages.h"

namespace q {

namespace {

// Dialog units to pixels as Windows converts them (rounded to nearest).
constexpr int kBaseX = 6, kBaseY = 11;
constexpr int dlu_x(int v) { return (v * kBaseX * 2 + 4) / 8; }
constexpr int dlu_y(int v) { return (v * kBaseY * 2 + 8) / 16; }

DialogRect dlu_rect(int x, int y, int w, int h) { return {dlu_x(x), dlu_y(y), dlu_x(w), dlu_y(h)}; }

}  // namespace

DialogLayout updater_dialog_layout() {
    DialogLayout l;
    l.width = dlu_x(230);
    l.height = dlu_y(224);
    l.picture = {(l.width - package::kPictureWidth) / 2, 10, package::kPictureWidth, package::kPictureHeight};
    l.text = dlu_rect(7, 189, 216, 8);
    DialogButton& run = l.buttons[kRunButton];
    run.label = std::string(update_text::kButtonRun);
    run.rect = dlu_rect(55, 201, 50, 16);
    run.is_default = true;
    DialogButton& cancel = l.buttons[kCancelButton];
    cancel.label = std::string(update_text::kButtonCancel);
    cancel.rect = dlu_rect(126, 201, 50, 16);
    cancel.is_cancel = true;
    l.button_count = 2;
    l.glyph_text = std::string(update_text::kReadFailed) + std::string(update_text::kCompleted) +
                   std::string(update_text::kNoMemory) + update_text::cannot_open("") + update_text::verify_error("") +
                   update_text::cannot_write("", "") + update_text::unsafe_entry("", "") +
                   update_text::no_install_dir("", "") + update_text::registry_unreadable("");
    return l;
}

}  // namespace q
