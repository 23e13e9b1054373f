// The text-input fields as a window shows them: up to four single-line edit
// controls over the game area, placed in client pixels. A backend draws them
// and reports each change of an editable field's text as a FieldEdit event.
// Fixed-size, so that handing a new form to the window allocates nothing.
#pragma once
#include <array>
#include <cstdint>

namespace q {

constexpr int kPanelFields = 4;
constexpr int kPanelFieldTextBytes = 256;  // UTF-8, terminated

struct PanelField {
    bool shown = false;
    bool editable = false;  // display fields show their text greyed and take no input
    int16_t x = 0, y = 0, w = 0, h = 0;
    std::array<char, kPanelFieldTextBytes> text{};
};

struct FieldPanel {
    std::array<PanelField, kPanelFields> fields{};
    int focus = -1;         // the field that has the keyboard, -1 none
    uint32_t revision = 0;  // grows with every change the engine makes to the texts
};

}  // namespace q
