// The text-input fields on the main thread: the idle pass serves the script's
// requests (create the controls, commit their texts into the name table,
// refresh and check them), and typed text and clicks reach the fields.
#pragma once

namespace q {

struct Engine;
struct Event;

// Idle pass, under the engine lock: open, commit, refresh and check requests,
// in that order for each field; then every request is cleared, served or not,
// and the window is shown the controls' latest form.
void serve_fields(Engine& eng);

// Shutdown: every shown field's text becomes its record's current name.
void commit_fields_at_exit(Engine& eng);

// Typed text (headless `MS type`), the window's edits of a field, and a left
// click on an edit field (it takes the focus; the game does not see the click).
// Takes the engine lock; true when the event was the fields'.
bool handle_field_event(Engine& eng, const Event& ev);

}  // namespace q
