/*
 * Turns message texts and speaker names into cells in the two stores and rasterises them into the
 * glyph planes. A text first settles whether it starts a page or continues one, then a CellLayout
 * carries the page's position and colours into lay_out_text and the results back into the message
 * state. A name that opens a page comes before its text: it reads the new-page flags without
 * clearing them, so that the text then restarts the page in the same slot.
 */
#include "engine/text/message_text.h"

#include <cstring>
#include <span>

#include "engine/engine.h"
#include "engine/session/play_modes.h"
#include "engine/text/backlog.h"
#include "engine/text/page_layout.h"
#include "engine/text/save_load_items.h"

namespace q {
namespace {


// The slot the page's cells start in when a page begins: the one the next
// backlog push writes.
void restart_page(TextState& t) {
    // The page becomes an empty range at the slot's first cell. With 3 lines of 25 characters a
    // line has 52 cells and a page 156, so slot 2 starts at cell 312.
    MessageState& m = t.msg;
    m.page_slot = backlog_slot(t.backlog);
    m.page.text_start = m.page_slot * t.geo.page_cells;
    m.page.text_end = m.page.text_start;
    m.page.laid_out = 0;
    m.page.revealed = 0;
    m.page_pushed = false;
}

// Steps 1-3 of a message text: the text start time and the start of a page.
void begin_text(Engine& eng, AfterName after_name) {
    // With neither new_page_request nor page_finished set there is no restart, and the text is
    // added to the current page.
    MessageState& m = eng.text.msg;
    if (!m.text_started) {
        m.text_started = true;
        m.text_start_time = eng.game.tick_time;
    }
    bool restart = false;
    if (m.new_page_request) {
        m.new_page_request = false;
        if (after_name == AfterName::No) m.name_erase_request = true;
        restart = true;
    }
    m.text_erase_request = false;
    if (m.page_finished) {
        m.page_finished = false;
        m.text_colour = m.default_colour;
        // A new speaker's name stands even when the last speech was closed.
        if (m.dialogue_closed && after_name == AfterName::No) m.page.name_shown = false;
        m.dialogue_closed = false;
        restart = true;
    }
    if (restart) restart_page(eng.text);
}

CellLayout page_layout(TextState& t) {
    MessageState& m = t.msg;
    CellLayout out;
    out.cells = t.text_cells.data() + m.page.text_start;
    // A slot that does not lie wholly inside the store gets no capacity, so the layout is given no
    // room past its end.
    out.capacity = t.text_cells.size() >= m.page.text_start + t.geo.page_cells ? t.geo.page_cells : 0;
    // Not zero when a page continues: the new cells follow those already there.
    out.count = m.page.text_end - m.page.text_start;
    out.line_cells = t.geo.line_cells;
    out.speaker = m.page.name_shown != 0;
    out.text_colour = m.text_colour;
    out.default_colour = m.default_colour;
    out.base_colour = m.base_colour;
    out.dialogue_closed = m.dialogue_closed != 0;
    return out;
}

void take_layout(MessageState& m, const CellLayout& out) {
    m.page.text_end = m.page.text_start + out.count;
    m.text_colour = out.text_colour;
    m.default_colour = out.default_colour;
    m.dialogue_closed = out.dialogue_closed;
    // Added up, since one page may take several texts.
    m.char_count += out.characters;
}

// The first entry of exactly the same length and bytes wins; empty entries match nothing. `found`
// tells a miss from an entry whose colour is 0. strnlen stops at the array's size, so a name may
// fill it without a terminator.
uint32_t speaker_colour(const GameConfig& config, const uint8_t* name, size_t size, bool& found) {
    found = false;
    for (const SpeakerColour& s : config.speakers) {
        const size_t n = strnlen(s.name.data(), s.name.size());
        if (n == size && n > 0 && std::memcmp(s.name.data(), name, n) == 0) {
            found = true;
            return s.colour;
        }
    }
    return 0;
}

}  // namespace

// The result points into the configuration and the variables, so it must not outlive them.
TextSources text_sources(const GameConfig& config, const int32_t* variables, size_t variable_count) {
    TextSources s;
    s.names = &config.names;
    s.variables = variables;
    s.variable_count = variable_count;
    return s;
}

PageGrid page_grid(const TextState& t) { return PageGrid{t.geo.line_cells, t.geo.line_pitch, t.geo.lines}; }

void rasterise_view_text(TextState& t, GlyphWork& glyphs) {
    PageView& v = t.msg.page;
    if (v.text_start + t.geo.page_cells > t.text_cells.size()) return;
    std::span<const TextCell> cells(t.text_cells.data() + v.text_start, t.geo.page_cells);
    rasterise_page_cells(glyphs, cells, v.text_end - v.text_start, page_grid(t), v.laid_out, v.revealed,
                         t.text_plane);
}

void rasterise_view_name(TextState& t, GlyphWork& glyphs) {
    const PageView& v = t.msg.page;
    if (v.name_start + kNameCellsPerPage > t.name_cells.size()) return;
    std::span<const TextCell> cells(t.name_cells.data() + v.name_start, kNameCellsPerPage);
    rasterise_name(glyphs, cells, v.name_count, t.name_plane);
}

bool show_message_text(Engine& eng, const uint8_t* text, size_t size, AfterName after_name) {
    TextState& t = eng.text;
    MessageState& m = t.msg;
    if (!t.ready) return false;
    // Must come before page_layout, which reads the start, the colours and name_shown that this
    // may change.
    begin_text(eng, after_name);
    CellLayout out = page_layout(t);
    lay_out_text(out, text, size, text_sources(eng.res.config, eng.script.variables.data(), eng.script.variables.size()));
    take_layout(m, out);
    // Needed when no restart took place: a page with text added counts as not yet pushed.
    m.page_pushed = false;
    // The first new character is due text_speed + 1 ms from here; cells of a continued page that
    // were already revealed stay so.
    m.reveal_time = eng.game.tick_time;
    m.text_shown = true;
    m.waiting = false;
    if (m.window_enabled) m.stepwise = true;
    rasterise_view_text(t, eng.glyphs);
    t.render.window_dirty = true;
    refresh_save_load_items(eng, PageMoment::JustLaidOut);
    return true;
}

void note_page_read(MessageState& m, SessionState& session, const UserSettings& settings, bool read) {
    m.already_read = read;
    // Reaching an unread page ends the menu's skip mode, unless the settings let unread text be
    // skipped.
    if (!read && session.menu_skip && !settings.skip_unread) stop_menu_skip(session);
}

void show_speaker_name(TextState& t, GlyphWork& glyphs, const GameConfig& config, const TextSources& sources,
                       const uint8_t* name, size_t size) {
    MessageState& m = t.msg;
    if (!t.ready) return;
    if (!begins_with_name_code(name, size)) {
        bool found = false;
        const uint32_t colour = speaker_colour(config, name, size, found);
        // The default changes too, because begin_text resets the text colour to it after a
        // finished page and would otherwise lose the speaker's colour.
        if (found) m.text_colour = m.default_colour = colour;
    }
    // The name goes with the page it starts: the next push's slot when a page begins.
    const uint32_t slot = (m.new_page_request || m.page_finished) ? backlog_slot(t.backlog) : m.page_slot;
    CellLayout out;
    out.cells = t.name_cells.data() + size_t(slot) * kNameCellsPerPage;
    out.capacity = kNameCellsPerPage;
    out.name_colour = true;
    out.text_colour = m.text_colour;
    out.default_colour = m.default_colour;
    out.base_colour = m.base_colour;
    // The resulting colours are not copied back, so a colour change inside the name does not reach
    // the text.
    lay_out_text(out, name, size, sources);
    m.page.name_start = slot * kNameCellsPerPage;
    m.page.name_count = out.count;
    // Half a glyph per cell, rounded down first: glyph size 25 and 6 cells give 12 x 6 = 72
    // pixels.
    m.page.name_width = uint32_t(t.geo.glyph / 2) * out.count;
    m.page.name_shown = true;
    // An erase still pending for the old name would otherwise hide this one at a later command.
    m.name_erase_request = false;
    rasterise_view_name(t, glyphs);
    // The name box belongs to the window's pieces, which a text-only redraw takes from the saved
    // copy.
    t.render.chrome_dirty = true;
}

}  // namespace q
