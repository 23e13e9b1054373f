// Text and message window commands.
#include "engine/script/command_groups.h"
#include "engine/script/handler_helpers.h"
#include "engine/script/operands.h"
#include "engine/script/read_flags.h"
#include "engine/engine.h"
#include "engine/text/backlog.h"
#include "engine/text/message_switches.h"
#include "engine/text/message_text.h"
#include "engine/text/message_wait.h"
#include "engine/text/text_key.h"
#include "engine/text/text_operand.h"
#include "engine/session/play_modes.h"
#include "engine/textout/stream_text.h"

namespace q {
namespace {

// These values are compared with opcodes peeked from the script, so they have to match the indices
// under which register_text_commands installs the handlers.
constexpr uint16_t kMessageText = 0x00;
constexpr uint16_t kPageWait = 0x03;
constexpr uint16_t kTimedPageWait = 0x04;

// Handlers consume their operands in either context but act on the message window only in the main
// one, so text in a secondary script is skipped without losing its place.
bool main_context(const Engine& eng) { return eng.script.selector == kMainContext; }

// Reads a scrambled text operand and descrambles it into `out`; false (the
// context stopped) when it does not end inside the script.
template <size_t N>
bool read_text_operand(Engine& eng, uint8_t terminator, std::array<uint8_t, N>& out, size_t& size) {
    ScriptContext& c = current_context(eng);
    size = 0;
    if (c.stopped) return false;
    const uint32_t end = script_end(c);
    // Guards the unsigned subtraction below: with end 10 and position 12, end - position would
    // wrap to a huge length.
    if (c.position > end) return false;
    const uint8_t* p = c.buffer.data() + c.position;
    const size_t length = scrambled_length(p, end - c.position, eng.script.text_key, terminator);
    // A length of 0 means that no terminator was found before the script's end. The context is
    // stopped, since the start of the next command cannot be known.
    if (length == 0) {
        stop_context(eng, int(eng.script.selector), "the text does not end inside the script");
        return false;
    }
    // `size` is what was written to `out`, bounded by its capacity, while `length` is the extent
    // in the script. The position moves by `length`, so a text too long for the buffer still
    // leaves the script at the next command.
    size = descramble_bounded(p, length, eng.script.text_key, terminator, out.data(), out.size());
    c.position += uint32_t(length);
    return true;
}

// The read flag of the message wait that follows the text.
void read_ahead(Engine& eng) {
    uint16_t op = 0, number = 0;
    if (!peek_raw16(eng, kMainContext, 0, op) || (op != kPageWait && op != kTimedPageWait)) return;
    if (!peek_raw16(eng, kMainContext, 2, number)) return;
    note_page_read(eng.text.msg, eng.session, eng.res.system_save.settings, message_read(eng.script, number));
}

// Either context writes into the one message window (a save or load screen's
// prompt, a slot's details); read flags and the text stream are the story's,
// the main context's, only.
void show_text(Engine& eng, size_t n, AfterName after_name) {
    if (!show_message_text(eng, eng.text.scratch.data(), n, after_name) || !main_context(eng)) return;
    stream_text(eng.reading, eng.text.scratch.data(), n, eng.res.config.names);
    read_ahead(eng);
}

// Marks the message read and starts the page's wait. The second context has
// no read flags and no page of the story: its page waits, unmarked and untold.
void begin_page_wait(Engine& eng, uint16_t number, WaitKind kind, uint32_t ms) {
    if (!main_context(eng)) {
        begin_message_wait(eng, false, kind, ms);
        return;
    }
    const bool already_read = message_read(eng.script, number);
    mark_message_read(eng.script, eng.res, number);
    begin_message_wait(eng, already_read, kind, ms);
    // Fast-forwarding advanced the page at once: the player never saw it.
    const PagePass pass = skip_running(eng.session) && !eng.text.msg.waiting ? PagePass::Skipped : PagePass::Shown;
    stream_page_shown(eng.reading, eng.plat.reading, eng.script.contexts[kMainContext].scenario, number, pass,
                      eng.text.msg.page.name_shown);
}

void message_text(Engine& eng) {
    set_present(eng);
    size_t n = 0;
    if (read_text_operand(eng, kTextTerminator, eng.text.scratch, n)) show_text(eng, n, AfterName::No);
}

// The name, then the message text that follows it in the same command.
void speaker_name(Engine& eng) {
    set_present(eng);
    size_t n = 0;
    if (!read_text_operand(eng, kNameTerminator, eng.text.name_scratch, n)) return;
    if (eng.text.ready) {
        show_speaker_name(eng.text, eng.glyphs, eng.res.config,
                          text_sources(eng.res.config, eng.script.variables.data(), eng.script.variables.size()),
                          eng.text.name_scratch.data(), n);
        if (main_context(eng)) stream_speaker(eng.reading, eng.text.name_scratch.data(), n, eng.res.config.names);
    }
    uint16_t next = 0;
    if (!peek_raw16(eng, int(eng.script.selector), 0, next) || next != kMessageText) return;
    current_context(eng).position += 2;
    if (read_text_operand(eng, kTextTerminator, eng.text.scratch, n)) show_text(eng, n, AfterName::Yes);
}

void page_wait(Engine& eng) {
    set_present(eng);
    const uint16_t number = read_raw16(eng);
    if (!current_context(eng).stopped) begin_page_wait(eng, number, WaitKind::Click, 0);
}

void timed_page_wait(Engine& eng) {
    set_present(eng);
    const uint16_t number = read_raw16(eng);
    const uint32_t ms = read_dword(eng);
    if (!current_context(eng).stopped) begin_page_wait(eng, number, WaitKind::Timed, ms);
}

void backlog_push(Engine& eng) {
    set_present(eng);
    const bool name_shown = eng.text.msg.page.name_shown;
    push_backlog_page(eng.text);
    if (main_context(eng))
        stream_open_page(eng.reading, eng.plat.reading, eng.script.contexts[kMainContext].scenario, name_shown);
}

void message_wait_switches(Engine& eng) {
    set_present(eng);
    const uint8_t no_wait = read_byte(eng);
    const uint8_t erase_suppression = read_byte(eng);
    if (!current_context(eng).stopped && main_context(eng)) set_message_wait_switches(eng, no_wait, erase_suppression);
}

// There is no test for the main context here, so a secondary script can change this switch as
// well.
void erase_on_command_on(Engine& eng) {
    set_present(eng);
    set_erase_on_command(eng, true);
}

void erase_on_command_off(Engine& eng) {
    set_present(eng);
    set_erase_on_command(eng, false);
}

// The present bit is left untouched when enable_message_window returns false; the off command
// follows the same rule.
void message_window_on(Engine& eng) {
    if (enable_message_window(eng)) set_present(eng);
}

void message_window_off(Engine& eng) {
    if (disable_message_window(eng)) set_present(eng);
}

}  // namespace

void register_text_commands(OpcodeTable& table) {
    auto& h = table.handlers;
    h[0x00] = message_text;
    h[0x01] = speaker_name;
    h[0x03] = page_wait;
    h[0x04] = timed_page_wait;
    h[0x07] = backlog_push;
    h[0x0B] = message_wait_switches;
    h[0x113] = erase_on_command_on;
    h[0x114] = erase_on_command_off;
    h[0x115] = message_window_on;
    h[0x116] = message_window_off;
}

}  // namespace q
