#include "engine/text/message_reveal.h"

#include "engine/engine.h"

namespace q {
namespace {

uint32_t page_length(const PageView& v) { return v.text_end - v.text_start; }

bool reveals_whole(const Engine& eng) {
    const MessageState& m = eng.text.msg;
    return eng.res.system_save.settings.text_speed == 0 || (skip_mode_running(eng) && page_may_skip(eng)) || m.waiting ||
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

bool skip_mode_running(const Engine& eng) { return eng.session.held_skip || eng.session.menu_skip; }

bool page_may_skip(const Engine& eng) {
    return eng.text.msg.already_read || eng.res.system_save.settings.skip_unread;
}

bool message_reveal_due(const Engine& eng) {
    const MessageState& m = eng.text.msg;
    if (!m.stepwise || m.waiting || eng.text.backlog.open || !m.window_enabled || !m.window_visible ||
        !text_command_current(eng))
        return false;
    if (reveals_whole(eng)) return true;
    return eng.game.tick_time - m.reveal_time > eng.res.system_save.settings.text_speed;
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
    if (eng.game.tick_time - m.reveal_time <= eng.res.system_save.settings.text_speed) return false;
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
