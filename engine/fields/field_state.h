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
    bool open_request = false;
    bool commit_request = false;
    bool open = false;            // the field exists
    uint8_t name_record = 0;      // index into the name table
    uint16_t x = 0, y = 0, width = 0, height = 0;
    uint16_t right = 0, bottom = 0;
    // Edit fields only.
    bool refresh_request = false;
    bool check_request = false;
    uint16_t check_variable = 0;
    bool check_pending = false;   // holds the main script context until the next idle pass
    // The control while it exists.
    bool shown = false;
    bool all_selected = false;    // focused by the engine: typing replaces the whole text
    std::array<char, kFieldTextBytes> text{};
};

struct FieldState {
    std::array<TextField, kFieldCount> fields{};
    int8_t focus = -1;            // the edit field that takes typed text, -1 none
    bool view_changed = false;    // the window has not seen the controls' latest form
    bool press_taken = false;     // a left press went to a field: so does its release
};

}  // namespace q
