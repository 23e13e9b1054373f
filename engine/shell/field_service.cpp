/*
 * Carries text between the on-screen input fields and the name table, which holds names in code
 * page 932 while the fields use UTF-8. The idle pass works through the requests of each slot and
 * then clears them all, and input events change the fields directly. Both paths end in
 * show_fields, which sends the window a new panel only when the fields' view has changed.
 */
#include "engine/shell/field_service.h"

#include <string>

#include "common/log.h"
#include "common/sjis.h"
#include "engine/engine.h"
#include "engine/fields/field_controls.h"
#include "engine/fields/field_requests.h"
#include "engine/resources/name_table.h"
#include "engine/script/variables.h"

namespace q {
namespace {

std::string name_text(const Engine& eng, const TextField& t) {
    return cp932_to_utf8(current_name(eng.res.config, t.name_record));
}

// Stores the text and hides the field, so a second commit finds it not shown and leaves the name
// alone.
void commit(Engine& eng, int slot) {
    const TextField& t = eng.fields.fields[size_t(slot)];
    if (!t.shown) return;
    set_current_name(eng.res.config, t.name_record, utf8_to_cp932_lossy(field_text(eng.fields, slot)));
    hide_field(eng.fields, slot);
}

void serve_field(Engine& eng, int slot) {
    FieldState& f = eng.fields;
    const TextField& t = f.fields[size_t(slot)];
    // Opening comes before committing: a field with both requests in one pass is shown with its
    // current name, then stored and hidden again.
    if (t.open_request) show_field(f, slot, name_text(eng, t));
    if (t.commit_request) commit(eng, slot);
    // Reads the state left by the two steps above, so a field just committed gets no refresh or
    // check.
    if (!is_edit_slot(slot) || !t.shown) return;  // refreshes and checks need the control
    if (t.refresh_request) {
        // The current name is replaced from the edit copy first, because name_text below reads it
        // to fill the control.
        current_name_from_edit_copy(eng.res.config, t.name_record);
        set_field_text(f, slot, name_text(eng, t));
    }
    if (t.check_request)
        set_var_through(eng.script, eng.res, t.check_variable, name_check_value(utf8_to_cp932_lossy(field_text(f, slot))));
}

void show_fields(Engine& eng) {
    if (!take_field_view_change(eng.fields) || !eng.plat.window) return;
    FieldPanel panel;
    fill_field_panel(eng.fields, panel);
    eng.plat.window->set_fields(panel);
}

}  // namespace

void serve_fields(Engine& eng) {
    for (int slot = 0; slot < kFieldCount; ++slot) serve_field(eng, slot);
    clear_field_requests(eng.fields);
    show_fields(eng);
}

void commit_fields_at_exit(Engine& eng) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    for (int slot = 0; slot < kFieldCount; ++slot) commit(eng, slot);
    show_fields(eng);
}

bool handle_field_event(Engine& eng, const Event& ev) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    FieldState& f = eng.fields;
    switch (ev.type) {
        case EventType::TypeText:
            // Text without a focused field is logged and dropped, but the event still counts as
            // handled.
            if (!type_into_focus(f, ev.text)) log_line("type \"" + ev.text + "\": no text-input field has the focus");
            break;
        case EventType::FieldEdit: field_edited(f, ev.id, ev.text); break;
        case EventType::LButtonDown:
            // A press the fields do not take returns false, leaving the click to the caller.
            if (!field_press(f, ev.x, ev.y)) return false;
            break;
        case EventType::LButtonUp:
            if (!field_release(f)) return false;
            break;
        default: return false;
    }
    show_fields(eng);
    return true;
}

}  // namespace q
