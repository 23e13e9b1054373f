/*
 * Keeps message pages as name and text ranges in a ring and shows them again in the message
 * window. push_backlog_page writes at backlog_slot; stepping back counts steps from that slot,
 * copies the older ranges into the live PageView and rasterises them. The live page is held in
 * saved from the first step back until leave_backlog restores it.
 */
#include "engine/text/backlog.h"

#include "engine/engine.h"
#include "engine/text/message_text.h"
#include "engine/text/save_load_items.h"

namespace q {
namespace {

// Adding kBacklogPages keeps the unsigned subtraction from going below zero: with slot 3 and 5
// steps, (3 + 100 - 5) % 100 gives page 98.
uint32_t ring_at(const Backlog& b, uint32_t steps) { return (backlog_slot(b) + kBacklogPages - steps) % kBacklogPages; }

void mark_redraw(TextState& t) {
    t.render.window_dirty = true;
    t.render.chrome_dirty = true;
}

void show_backlog_page(Engine& eng) {
    TextState& t = eng.text;
    const BacklogPage& p = t.backlog.pages[ring_at(t.backlog, t.backlog.steps)];
    PageView& v = t.msg.page;
    v.name_shown = p.name_shown;
    v.name_start = p.name_start;
    v.name_count = p.name_count;
    v.name_width = p.name_width;
    v.text_start = p.text_start;
    v.text_end = p.text_end;
    v.laid_out = 0;
    v.revealed = 0;
    rasterise_view_text(t, eng.glyphs);
    v.revealed = v.text_end - v.text_start;
    rasterise_view_name(t, eng.glyphs);
    mark_redraw(t);
}

}  // namespace

void push_backlog_page(TextState& t) {
    MessageState& m = t.msg;
    const PageView& v = m.page;
    if (m.page_pushed || (v.text_end == v.text_start && !v.name_shown)) return;
    Backlog& b = t.backlog;
    b.pages[backlog_slot(b)] = BacklogPage{v.name_shown, v.name_start, v.name_start + v.name_count, v.name_width,
                                   v.name_count, v.text_start, v.text_end};
    ++b.pushes;
    m.page_pushed = true;
    m.page_finished = true;  // the page is left behind: the next text starts a new one
}

uint32_t backlog_slot(const Backlog& b) { return b.pushes % kBacklogPages; }

bool backlog_wrapped(const Backlog& b) { return b.pushes >= kBacklogPages; }

// After 250 pushes the slot is 50, but the depth is 99.
uint32_t backlog_depth(const Backlog& b) { return backlog_wrapped(b) ? kBacklogPages - 1 : backlog_slot(b); }

bool backlog_step_back(Engine& eng) {
    TextState& t = eng.text;
    Backlog& b = t.backlog;
    if (b.steps >= backlog_depth(b)) return false;
    if (!eng.text.backlog.open) {
        // Saved on the first step only: show_backlog_page overwrites t.msg.page, so a later save
        // would lose the live page.
        b.saved = t.msg.page;
        eng.text.backlog.open = true;
        refresh_save_load_items(eng);
    }
    ++b.steps;
    show_backlog_page(eng);
    return true;
}

bool backlog_step_forward(Engine& eng) {
    Backlog& b = eng.text.backlog;
    if (!eng.text.backlog.open || b.steps == 0) return false;
    if (--b.steps == 0) {
        leave_backlog(eng);
        return true;
    }
    show_backlog_page(eng);
    return true;
}

void leave_backlog(Engine& eng) {
    TextState& t = eng.text;
    if (!eng.text.backlog.open) return;
    eng.text.backlog.open = false;
    t.backlog.steps = 0;
    t.msg.page = t.backlog.saved;
    // The last text rasterised was a backlog page's, so layout of the restored page starts over.
    t.msg.page.laid_out = 0;
    rasterise_view_text(t, eng.glyphs);
    rasterise_view_name(t, eng.glyphs);
    t.msg.instant_reveal = true;
    mark_redraw(t);
    refresh_save_load_items(eng);
}

}  // namespace q
