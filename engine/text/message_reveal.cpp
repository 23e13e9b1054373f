/*
 * Moves the page's visible cell count forward, by one character per step or to the end at once.
 * message_reveal_due only tests whether a step is worth a drawing; reveal_step, run while the text
 * is drawn, tests the time again and makes the change. They share reveal_time, stepwise and
 * instant_reveal in the message state.
 */
#include "engine/text/message_reveal.h"

#include "engine/resources/system_save.h"
#include "engine/session/play_modes.h"

namespace q {
namespace {

uint32_t page_length(const PageView& v) { return v.text_end - v.text_start; }

bool reveals_whole(const TextState& t, const UserSettings& u, const SessionState& session) {
    const MessageState& m = t.msg;
    return u.text_speed == 0 || (skip_running(session) && page_may_skip(t, u)) || m.waiting || m.instant_reveal ||
           t.backlog.open;
}

bool text_command(uint16_t opcode) { return opcode <= 0x02; }

// One character on from `at`: a run of line fillers is passed at once.
uint32_t next_character(const TextState& t, uint32_t at, uint32_t end) {
    const TextCell* cells = t.text_cells.data() + t.msg.page.text_start;
    while (at < end && cells[at].kind == CellKind::Filler) ++at;
    if (at >= end) return end;
    const CellKind k = cells[at].kind;
    // A Full or Empty character takes two cells: with fillers at 4 and 5 and a Full at 6, a step
    // from 4 ends at 8, or at `end` if that is nearer.
    at += (k == CellKind::Full || k == CellKind::Empty) ? 2 : 1;
    return at < end ? at : end;
}

void finish(TextState& t) {
    MessageState& m = t.msg;
    m.page.revealed = page_length(m.page);
    m.stepwise = false;
    m.instant_reveal = false;
}

}  // namespace

bool next_character_due(const MessageState& m, uint32_t text_speed, uint32_t now) {
    // The unsigned difference stays right when the tick counter wraps. At speed 30, 30 ms after
    // the last character is too early and 31 ms is due.
    return now - m.reveal_time >= text_speed + 1;
}

uint32_t next_character_time(const MessageState& m, uint32_t text_speed) { return m.reveal_time + text_speed + 1; }

bool page_may_skip(const TextState& t, const UserSettings& u) { return t.msg.already_read || u.skip_unread; }

bool message_reveal_due(const TextState& t, const UserSettings& u, const SessionState& session, uint32_t now,
                        uint16_t main_opcode) {
    const MessageState& m = t.msg;
    // Waiting pages and an open backlog stop here, so those two cases of reveals_whole count only
    // in reveal_step.
    if (!m.stepwise || m.waiting || t.backlog.open || !m.window_enabled || !m.window_visible ||
        !text_command(main_opcode))
        return false;
    if (reveals_whole(t, u, session)) return true;
    return next_character_due(m, u.text_speed, now);
}

bool reveal_step(TextState& t, const UserSettings& u, const SessionState& session, uint32_t now) {
    MessageState& m = t.msg;
    const uint32_t end = page_length(m.page);
    if (m.page.revealed >= end) {
        m.stepwise = false;
        m.instant_reveal = false;
        return false;
    }
    if (reveals_whole(t, u, session)) {
        finish(t);
        return true;
    }
    if (!next_character_due(m, u.text_speed, now)) return false;
    // Counted from now, not from the due time: a late drawing reveals one character, without
    // catching up.
    m.reveal_time = now;
    m.page.revealed = next_character(t, m.page.revealed, end);
    if (m.page.revealed >= end) m.stepwise = false;
    else t.render.reveal_continues = true;
    return true;
}

void reveal_page(TextState& t) {
    finish(t);
    t.render.window_dirty = true;
}

}  // namespace q
