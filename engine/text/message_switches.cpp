/*
 * Flips the window's switches and forces a redraw where that changes the screen. Erasing takes two
 * stages: requests are only flagged at first, and erase_on_fetch carries them out when a later
 * command is fetched, so the old page stays up until then.
 */
#include "engine/text/message_switches.h"

#include "engine/engine.h"
#include "engine/graphics/frame_compose.h"
#include "engine/text/message_render.h"
#include "engine/text/message_reveal.h"
#include "engine/text/save_load_items.h"

namespace q {
namespace {

constexpr uint16_t kLastTextCommand = 0x04;

void force_redraw(Engine& eng) {
    invalidate_message_window(eng.text);
    request_full_redraw(eng.gfx);
}

}  // namespace

void set_erase_on_command(Engine& eng, bool on) {
    MessageState& m = eng.text.msg;
    m.erase_on_command = on;
    if (on && m.new_page_request) {
        m.name_erase_request = true;
        m.text_erase_request = true;
    }
}

void erase_on_fetch(Engine& eng, uint16_t next_opcode) {
    MessageState& m = eng.text.msg;
    // Opcodes 0x00 to 0x04 leave the requests pending; 0x05 is the first that can carry them out.
    if (next_opcode <= kLastTextCommand || !m.erase_on_command || !(m.name_erase_request || m.text_erase_request)) return;
    // Runs while name_shown and text_shown still describe the page about to go.
    refresh_save_load_items(eng);
    if (m.name_erase_request) {
        m.name_erase_request = false;
        m.page.name_shown = false;
    }
    if (m.text_erase_request) {
        m.text_erase_request = false;
        m.text_shown = false;
    }
    force_redraw(eng);
}

bool enable_message_window(Engine& eng) {
    MessageState& m = eng.text.msg;
    if (m.window_enabled) return false;
    m.window_enabled = true;
    if (m.text_shown) {
        // Text that came while the window was off did not set `stepwise`, and disabling cleared it
        // for a page in progress, so no step would reveal the rest.
        reveal_page(eng.text);
        force_redraw(eng);
    }
    return true;
}

bool disable_message_window(Engine& eng) {
    MessageState& m = eng.text.msg;
    if (!m.window_enabled) return false;
    m.window_enabled = false;
    m.stepwise = false;  // nothing is revealed while the window is off
    if (m.text_shown) force_redraw(eng);
    return true;
}

void set_message_wait_switches(Engine& eng, uint8_t no_wait, uint8_t erase_suppression) {
    eng.text.msg.no_wait = no_wait;
    eng.text.msg.erase_suppression = erase_suppression;
}

void hide_message_window(Engine& eng) {
    eng.text.msg.window_visible = false;
    force_redraw(eng);
    refresh_save_load_items(eng);
}

void show_message_window(Engine& eng) {
    eng.text.msg.window_visible = true;
    force_redraw(eng);
    request_choice_redraw(eng.text.choice_screen);
    refresh_save_load_items(eng);
}

bool window_hidden_with_text(const Engine& eng) { return eng.text.msg.text_shown && !eng.text.msg.window_visible; }

// Leaves the cells and the slot alone; new_page_request makes the next text take the next push's
// slot. No redraw is asked for here.
void clear_message_state(MessageState& m) {
    m.waiting = false;
    m.timed_wait = false;
    m.text_shown = false;
    m.page.name_shown = false;
    m.new_page_request = true;
}

}  // namespace q
