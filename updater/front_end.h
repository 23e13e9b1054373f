// What the updater shows: its window with the picture, the text line and the two
// buttons "実行" and "キャンセル", and its message boxes. Implemented over the
// platform's dialog window, and by the headless mode that prints instead.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.h"
#include "updater/update_run.h"

namespace q {

enum class UserChoice { Run, Cancel };

class UpdaterFrontEnd : public UpdateMessages {
public:
    // Creates the window (not shown yet). False with `error` set when it cannot.
    virtual Status open() = 0;
    virtual void set_title(std::string_view utf8) = 0;
    // 320 x 240 pixels, top-down rows, 0xAARRGGBB.
    virtual void set_picture(const uint32_t* pixels) = 0;
    virtual void set_text(std::string_view utf8) = 0;
    virtual void set_run_enabled(bool enabled) = 0;
    virtual void show_window() = 0;
    // Waits for "実行" (Run) or for "キャンセル" or the window's close button (Cancel).
    virtual UserChoice wait_choice() = 0;
    virtual void close() = 0;
};

}  // namespace q
