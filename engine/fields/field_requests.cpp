/*
 * Records what is wanted of the text fields as flags in FieldState, without touching their
 * controls or texts. A pending check makes fields_hold_context true, and clear_field_requests
 * withdraws the flags together. The request functions index by slot unchecked, so a -1 from
 * field_slot must be caught first.
 */
#include "engine/fields/field_requests.h"

#include <cstddef>

namespace q {

int field_slot(FieldKind kind, uint8_t index) {
    if (index > 1) return -1;
    return (kind == FieldKind::Edit ? kFirstEditField : 0) + index;
}

bool is_edit_slot(int slot) { return slot >= kFirstEditField && slot < kFieldCount; }

void request_open(FieldState& f, int slot, uint8_t name_record, uint16_t x, uint16_t y, uint16_t w, uint16_t h) {
    TextField& t = f.fields[size_t(slot)];
    t.name_record = name_record;
    t.x = x;
    t.y = y;
    t.width = w;
    t.height = h;
    // One past the last column: x 40 with width 200 gives 240.
    t.right = uint16_t(x + w);
    t.bottom = uint16_t(y + h);
    t.open_request = true;
    // Set from the request on, while shown waits for show_field, so open_display_fields can count
    // a field that has no control yet.
    t.open = true;
}

void request_commit_all(FieldState& f) {
    for (TextField& t : f.fields) t.commit_request = true;
}

void request_commit(FieldState& f, int slot) { f.fields[size_t(slot)].commit_request = true; }

void request_refresh_edits(FieldState& f) {
    for (int s = kFirstEditField; s < kFieldCount; ++s) f.fields[size_t(s)].refresh_request = true;
}

void request_refresh(FieldState& f, int slot) { f.fields[size_t(slot)].refresh_request = true; }

void request_check(FieldState& f, int slot, uint16_t variable) {
    TextField& t = f.fields[size_t(slot)];
    t.check_variable = variable;
    t.check_request = true;
    t.check_pending = true;
}

bool fields_hold_context(const FieldState& f) {
    for (const TextField& t : f.fields)
        if (t.check_pending) return true;
    return false;
}

// Positions, texts, open and shown stay as they are; only the requests go, and with them the hold
// of a pending check.
void clear_field_requests(FieldState& f) {
    for (TextField& t : f.fields) {
        t.open_request = false;
        t.commit_request = false;
        t.refresh_request = false;
        t.check_request = false;
        t.check_pending = false;
    }
}

uint32_t open_display_fields(const FieldState& f) {
    uint32_t n = 0;
    for (int slot = 0; slot < kFirstEditField; ++slot) n += f.fields[size_t(slot)].open ? 1 : 0;
    return n;
}

}  // namespace q
