// What the field commands ask of the idle pass, and what the idle pass reports
// back: requests set here are served by the shell and cleared after each pass.
#pragma once
#include <cstdint>

#include "engine/fields/field_state.h"

namespace q {

// The record of field `index` (0 or 1) of a kind; -1 for any other index.
int field_slot(FieldKind kind, uint8_t index);
bool is_edit_slot(int slot);

// 0x128 / 0x12E: the field's place and name record; open request set.
void request_open(FieldState& f, int slot, uint8_t name_record, uint16_t x, uint16_t y, uint16_t w, uint16_t h);
// 0x129: a commit request on every field. 0x12A / 0x12F: on one.
void request_commit_all(FieldState& f);
void request_commit(FieldState& f, int slot);
// 0x12B: a refresh request on both edit fields. 0x12C: on one.
void request_refresh_edits(FieldState& f);
void request_refresh(FieldState& f, int slot);
// 0x12D: check into `variable`; the main context waits for the next idle pass.
void request_check(FieldState& f, int slot, uint16_t variable);

// A check is pending: the main context waits.
bool fields_hold_context(const FieldState& f);

// The display fields that are open (each slows the ticks it is drawn in).
uint32_t open_display_fields(const FieldState& f);

// After each idle pass: every request is cleared, served or not.
void clear_field_requests(FieldState& f);

}  // namespace q
