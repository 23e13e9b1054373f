// Text-input fields: two display fields and two edit fields that a script
// places over the game area, each showing (or editing) the current name of one
// record of the name table. The script sets requests; the main thread's idle
// pass serves them and keeps the window's controls in step.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace q {

// Records by control identifier - 450: display 0 and 1, then edit 0 and 1.
constexpr int kFieldCount = 4;
constexpr int kFirstFieldControlId = 450;
constexpr int kFirstEditField = 2;
constexpr int kFieldTextBytes = 256;  // the control's text, UTF-8, terminated

enum class FieldKind : uint8_t { Display, Edit };

struct TextField {
    uint32_t open_request = 0;
    uint32_t commit_request = 0;
    uint32_t open = 0;            // the field exists
    uint8_t name_record = 0;      // index into the name table
    uint16_t x = 0, y = 0, width = 0, height = 0;
    uint16_t right = 0, bottom = 0;
    // Edit fields only.
    uint32_t refresh_request = 0;
    uint32_t check_request = 0;
    uint16_t check_variable = 0;
    uint32_t check_pending = 0;   // holds the main script context until the next idle pass
    // The control while it exists.
    uint32_t shown = 0;
    uint32_t all_selected = 0;    // focused by the engine: typing replaces the whole text
    std::array<char, kFieldTextBytes> text{};
};

struct FieldState {
    std::array<TextField, kFieldCount> fields{};
    int8_t focus = -1;            // the edit field that takes typed text, -1 none
    uint32_t view_changed = 0;    // the window has not seen the controls' latest form
    uint32_t press_taken = 0;     // a left press went to a field: so does its release
};

}  // namespace q
