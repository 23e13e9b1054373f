/*
 * Models the text fields' controls as records in FieldState, covering their texts, the focus,
 * typing and clicks. Changes the window has to show set view_changed; take_field_view_change
 * reports and clears that mark, and fill_field_panel copies the records out. Texts are UTF-8,
 * zero-terminated inside each field's fixed buffer. Showing, hiding and setting a text index by
 * slot unchecked, so their callers must pass a valid one.
 */
#include "engine/fields/field_controls.h"

#include <cstring>

#include "common/sjis.h"
#include "engine/fields/field_requests.h"

namespace q {
namespace {

// The longest prefix of `utf8` that fits `room` bytes without splitting a character.
size_t fitting_length(std::string_view utf8, size_t room) {
    if (utf8.size() <= room) return utf8.size();
    // utf8[n] is the first byte left out; a continuation byte there means the cut falls inside a
    // character, so n moves back. With two three-byte characters and room 4, n ends at 3.
    size_t n = room;
    while (n > 0 && (uint8_t(utf8[n]) & 0xC0) == 0x80) --n;
    return n;
}

// One byte is kept for the terminator. The copy is a memcpy, so utf8 must not point into the same
// field's buffer.
void store_text(TextField& t, std::string_view utf8) {
    const size_t n = fitting_length(utf8, t.text.size() - 1);
    std::memcpy(t.text.data(), utf8.data(), n);
    t.text[n] = '\0';
}

// The name is kept in code page 932: a character without a form there becomes
// '?' as soon as it is typed, so that the field shows what will be stored.
std::string storable(std::string_view utf8) { return cp932_to_utf8(utf8_to_cp932_lossy(utf8)); }

// The slot test comes first, so a focus of -1 never reaches the array.
bool shown_edit(const FieldState& f, int slot) { return is_edit_slot(slot) && f.fields[size_t(slot)].shown; }

}  // namespace

void show_field(FieldState& f, int slot, std::string_view utf8) {
    TextField& t = f.fields[size_t(slot)];
    t.shown = true;
    store_text(t, utf8);
    // Runs after shown is set, so a field that already has the focus keeps it when re-created.
    if (is_edit_slot(slot) && !shown_edit(f, f.focus)) f.focus = int8_t(slot);
    t.all_selected = f.focus == slot;
    f.view_changed = true;
}

void hide_field(FieldState& f, int slot) {
    TextField& t = f.fields[size_t(slot)];
    t.shown = false;
    t.open = false;
    t.all_selected = false;
    t.text[0] = '\0';
    if (f.focus == slot) {
        f.focus = -1;
        // shown is already false for this slot, so it cannot be chosen again; with no other edit
        // shown the focus stays -1.
        for (int s = kFirstEditField; s < kFieldCount; ++s)
            if (shown_edit(f, s)) f.focus = int8_t(s);
        if (f.focus >= 0) f.fields[size_t(f.focus)].all_selected = true;
    }
    f.view_changed = true;
}

void set_field_text(FieldState& f, int slot, std::string_view utf8) {
    store_text(f.fields[size_t(slot)], utf8);
    f.view_changed = true;
}

std::string_view field_text(const FieldState& f, int slot) { return f.fields[size_t(slot)].text.data(); }

bool type_into_focus(FieldState& f, std::string_view utf8) {
    if (!shown_edit(f, f.focus)) return false;
    TextField& t = f.fields[size_t(f.focus)];
    const std::string text = storable(utf8);
    if (t.all_selected) t.text[0] = '\0';
    t.all_selected = false;
    // Measured after a selected text is cleared, so its bytes count as free room. What does not
    // fit is dropped, and the call still returns true.
    const size_t used = std::strlen(t.text.data());
    const size_t n = fitting_length(text, t.text.size() - 1 - used);
    std::memcpy(t.text.data() + used, text.data(), n);
    t.text[used + n] = '\0';
    f.view_changed = true;
    return true;
}

bool field_edited(FieldState& f, int slot, std::string_view utf8) {
    if (slot < 0 || slot >= kFieldCount || !shown_edit(f, slot)) return false;
    const std::string text = storable(utf8);
    store_text(f.fields[size_t(slot)], text);
    f.fields[size_t(slot)].all_selected = false;
    f.focus = int8_t(slot);
    if (text != utf8) f.view_changed = true;  // else the window already shows this text
    return true;
}

int field_at(const FieldState& f, int x, int y) {
    for (int s = kFirstEditField; s < kFieldCount; ++s) {
        const TextField& t = f.fields[size_t(s)];
        // Right and bottom edges lie outside: x 10 with width 100 takes 10 to 109.
        if (t.shown && x >= t.x && x < t.x + t.width && y >= t.y && y < t.y + t.height) return s;
    }
    return -1;
}

bool field_press(FieldState& f, int x, int y) {
    const int slot = field_at(f, x, y);
    if (slot < 0) return false;
    f.press_taken = true;
    f.fields[size_t(slot)].all_selected = false;  // the click puts the caret in the text
    // The panel form carries the focus but no selection, so only a moved focus marks a change.
    if (f.focus != slot) {
        f.focus = int8_t(slot);
        f.view_changed = true;
    }
    return true;
}

bool field_release(FieldState& f) {
    const bool taken = f.press_taken != 0;
    f.press_taken = false;
    return taken;
}

int name_check_value(std::string_view cp932) {
    for (size_t i = 0; i < cp932.size(); ++i) {
        const uint8_t b = uint8_t(cp932[i]);
        if (b == 0x20) continue;
        // Both bytes of a full-width space are skipped together; an 81 at the very end has no
        // partner and gives 1.
        if (b == 0x81 && i + 1 < cp932.size() && uint8_t(cp932[i + 1]) == 0x40) {
            ++i;
            continue;
        }
        return 1;
    }
    return 0;
}

void fill_field_panel(const FieldState& f, FieldPanel& out) {
    for (int s = 0; s < kFieldCount; ++s) {
        const TextField& t = f.fields[size_t(s)];
        PanelField& p = out.fields[size_t(s)];
        p.shown = t.shown != 0;
        p.editable = is_edit_slot(s);
        p.x = int16_t(t.x);
        p.y = int16_t(t.y);
        p.w = int16_t(t.width);
        p.h = int16_t(t.height);
        static_assert(sizeof p.text == sizeof t.text);
        std::memcpy(p.text.data(), t.text.data(), t.text.size());
    }
    out.focus = f.focus;
    // Counted up from its old value, so out has to be kept between calls rather than built anew.
    ++out.revision;
}

bool take_field_view_change(FieldState& f) {
    const bool changed = f.view_changed != 0;
    f.view_changed = false;
    return changed;
}

}  // namespace q
