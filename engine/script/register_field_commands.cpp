// The text-input fields: open an edit or a display field (0x128, 0x12E), close
// all fields or one (0x129, 0x12A, 0x12F), refresh the edit fields or one
// (0x12B, 0x12C), check an edit field's name (0x12D). Each command sets a
// request that the main thread's next idle pass serves. A field index other
// than 0 or 1 names no field: its operands are read and nothing else happens.
#include "engine/engine.h"
#include "engine/fields/field_requests.h"
#include "engine/script/command_groups.h"
#include "engine/script/handler_helpers.h"
#include "engine/script/operands.h"

namespace q {
namespace {

void open_field(Engine& eng, FieldKind kind) {
    const uint8_t index = read_byte(eng);
    const uint8_t record = read_raw8(eng);
    const uint16_t x = read_word(eng);
    const uint16_t y = read_word(eng);
    const uint16_t w = read_word(eng);
    const uint16_t h = read_word(eng);
    const int slot = field_slot(kind, index);
    if (!stopped(eng) && slot >= 0) request_open(eng.fields, slot, record, x, y, w, h);
    set_present(eng);
}

void open_edit_field(Engine& eng) { open_field(eng, FieldKind::Edit); }
void open_display_field(Engine& eng) { open_field(eng, FieldKind::Display); }

void close_all_fields(Engine& eng) {
    request_commit_all(eng.fields);
    set_present(eng);
}

void close_field(Engine& eng, FieldKind kind) {
    const int slot = field_slot(kind, read_byte(eng));
    if (!stopped(eng) && slot >= 0) request_commit(eng.fields, slot);
    set_present(eng);
}

void close_edit_field(Engine& eng) { close_field(eng, FieldKind::Edit); }
void close_display_field(Engine& eng) { close_field(eng, FieldKind::Display); }

void refresh_edit_fields(Engine& eng) {
    request_refresh_edits(eng.fields);
    set_present(eng);
}

void refresh_edit_field(Engine& eng) {
    const int slot = field_slot(FieldKind::Edit, read_byte(eng));
    if (!stopped(eng) && slot >= 0) request_refresh(eng.fields, slot);
    set_present(eng);
}

void check_edit_field(Engine& eng) {
    const int slot = field_slot(FieldKind::Edit, read_byte(eng));
    const uint16_t variable = read_raw16(eng);
    if (!stopped(eng) && slot >= 0) request_check(eng.fields, slot, variable);
    toggle_present(eng);
}

}  // namespace

void register_field_commands(OpcodeTable& table) {
    auto& h = table.handlers;
    h[0x128] = open_edit_field;
    h[0x129] = close_all_fields;
    h[0x12A] = close_edit_field;
    h[0x12B] = refresh_edit_fields;
    h[0x12C] = refresh_edit_field;
    h[0x12D] = check_edit_field;
    h[0x12E] = open_display_field;
    h[0x12F] = close_display_field;
}

}  // namespace q
