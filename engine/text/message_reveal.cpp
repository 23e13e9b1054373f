#include "engine/text/message_reveal.h"

#include "engine/engine.h"
#include "engine/session/play_modes.h"

namespace q {
namespace {

uint32_t page_length(const PageView& v) { return v.text_end - v.text_start; }

bool reveals_whole(const Engine& eng) {
    const MessageState& m = eng.text.msg;
    return eng.res.system_save.settings.text_speed == 0 || (skip_running(eng.session) && page_may_skip(eng)) || m.waiting ||
           m.instant_reveal || eng.text.backlog.open;
}

bool text_command_current(const Engine& eng) {
    const uint16_t op = eng.script.contexts[kMainContext].opcode;
    return op <= 0x02;
}

// One character on from `at`: a run of line fillers is passed at once.
uint32_t next_character(const TextState& t, uint32_t at, uint32_t end) {
    const TextCell* cells = t.text_cells.data() + t.msg.page.text_start;
    while (at < end && cells[at].kind == CellKind::Filler) ++at;
    if (at >= end) return end;
    const CellKind k = cells[at].kind;
    at += (k == CellKind::Full || k == CellKind::Empty) ? 2 : 1;
    return at < end ? at : end;
}

void finish(Engine& eng) {
    MessageState& m = eng.text.msg;
    m.page.revealed = page_length(m.page);
    m.stepwise = false;
    m.instant_reveal = false;
}

}  // namespace

bool next_character_due(const MessageState& m, uint32_t text_speed, uint32_t now) {
    return now - m.reveal_time >= text_speed + 1;
}

uint32_t next_character_time(const MessageState& m, uint32_t text_speed) { return m.reveal_time + text_speed + 1; }

bool page_may_skip(const Engine& eng) {
    return eng.text.msg.already_read || eng.res.system_save.settings.skip_unread;
}

bool message_reveal_due(const Engine& eng) {
    const MessageState& m = eng.text.msg;
    if (!m.stepwise || m.waiting || eng.text.backlog.open || !m.window_enabled || !m.window_visible ||
        !text_command_current(eng))
        return false;
    if (reveals_whole(eng)) return true;
    return next_character_due(m, eng.res.system_save.settings.text_speed, eng.game.tick_time);
}

bool reveal_step(Engine& eng) {
    TextState& t = eng.text;
    MessageState& m = t.msg;
    const uint32_t end = page_length(m.page);
    if (m.page.revealed >= end) {
        m.stepwise = false;
        m.instant_reveal = false;
        return false;
    }
    if (reveals_whole(eng)) {
        finish(eng);
        return true;
    }
    if (!next_character_due(m, eng.res.system_save.settings.text_speed, eng.game.tick_time)) return false;
    m.reveal_time = eng.game.tick_time;
    m.page.revealed = next_character(t, m.page.revealed, end);
    if (m.page.revealed >= end) m.stepwise = false;
    else t.render.reveal_continues = true;
    return true;
}

void reveal_page(Engine& eng) {
    finish(eng);
    eng.text.render.window_dirty = true;
}

}  // namespace q
