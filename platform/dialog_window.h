// A small fixed-size window: a title, one picture, one centred line of text and a
// row of push buttons, plus modal message boxes over it. Texts are UTF-8.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.h"

namespace q {

struct DialogRect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct DialogButton {
    std::string label;
    DialogRect rect;
    bool enabled = true;
    bool is_default = false;  // pressed by Enter
    bool is_cancel = false;   // pressed by Esc
};

struct DialogLayout {
    int width = 0, height = 0;  // client area
    uint32_t background = 0xFFF0F0F0;
    DialogRect picture;         // where the picture is drawn (same size as the picture)
    DialogRect text;            // the text line, centred in this rectangle
    std::array<DialogButton, 4> buttons;
    int button_count = 0;
    // Text whose characters the window must be able to draw beyond the common
    // Japanese set, such as the texts of message boxes that may come later.
    std::string glyph_text;
};

enum class DialogIcon { None, Information, Warning };

class DialogWindow {
public:
    virtual ~DialogWindow() = default;
    // Creates the window, centred on the screen and not yet shown. Fails with a
    // message when the display cannot be used.
    virtual Status open(std::string_view title, const DialogLayout& layout) = 0;
    virtual void set_title(std::string_view title) = 0;
    // Top-down rows of 0xAARRGGBB pixels, copied; nullptr removes the picture.
    virtual void set_picture(const uint32_t* pixels, int width, int height) = 0;
    virtual void set_text(std::string_view text) = 0;
    virtual void set_button_enabled(int index, bool enabled) = 0;
    virtual void show() = 0;
    // Runs the window until a button is pressed (its index) or the window is
    // closed (-1).
    virtual int wait_button() = 0;
    // A modal message box with one OK button over the window (the window is shown
    // for it if it is not yet). Returns when it is dismissed.
    virtual void message(std::string_view caption, std::string_view text, DialogIcon icon) = 0;
    virtual void close() = 0;
};

}  // namespace q
