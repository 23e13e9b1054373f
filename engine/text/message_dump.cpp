/*
 * Builds the JSON picture of the text state, reading the state and changing none of it.
 * dump_text_state puts together the message, the backlog, and the skip and auto modes; the first
 * two turn ranges of the cell stores into text through cells_text, and the message also lists its
 * cells one by one. Both walks step by advance, so the second cell of a two-cell entry is not
 * taken for a character of its own.
 */
#include "engine/text/message_dump.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <string_view>

#include "common/sjis.h"
#include "engine/resources/game_config.h"
#include "engine/resources/system_save.h"
#include "engine/session/session_state.h"
#include "engine/text/message_state.h"
#include "engine/text/backlog.h"

namespace q {
namespace {

const char* kind_name(CellKind k) {
    switch (k) {
        case CellKind::Empty: return "empty";
        case CellKind::Blank: return "blank";
        case CellKind::Full: return "full";
        case CellKind::Half: return "half";
        case CellKind::Filler: return "filler";
    }
    return "?";
}

std::string hex_colour(uint32_t c) {
    // Six digits and the NUL need 7 bytes; the mask keeps the top byte from adding digits.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06X", unsigned(c & 0xFFFFFFu));
    return buf;
}

// Cells an entry takes. The step must match the one draw_cells uses, or a walk lands inside a
// full-width character.
uint32_t advance(CellKind k) { return k == CellKind::Full || k == CellKind::Empty ? 2 : 1; }

// The Shift-JIS bytes a cell shows (none for fillers and empty cells).
std::string_view cell_bytes(const TextCell& c) {
    // The view points into the cell itself, so the cell must outlive it.
    const char* b = reinterpret_cast<const char*>(c.chr);
    if (c.kind == CellKind::Full) return {b, 2};
    if (c.kind == CellKind::Half || c.kind == CellKind::Blank) return {b, 1};
    return {};
}

// The cells [start, end) of a store as Shift-JIS text: a run of line fillers is one line break.
std::string cells_text(const std::vector<TextCell>& store, uint32_t start, uint32_t end) {
    std::string s;
    if (end > store.size()) end = uint32_t(store.size());
    for (uint32_t i = start; i < end; i += advance(store[i].kind)) {
        const TextCell& c = store[i];
        s += cell_bytes(c);
        // Half, Filler, Filler, Half gives one line break, as the second filler sees a filler
        // before it. The test for start keeps the look back inside the range.
        if (c.kind == CellKind::Filler && (i == start || store[i - 1].kind != CellKind::Filler)) s.push_back('\n');
    }
    return cp932_to_utf8(s);
}

nlohmann::json cells_json(const std::vector<TextCell>& store, uint32_t start, uint32_t end) {
    nlohmann::json list = nlohmann::json::array();
    if (end > store.size()) end = uint32_t(store.size());
    for (uint32_t i = start; i < end; i += advance(store[i].kind)) {
        const TextCell& c = store[i];
        // The position counts from the page start and jumps by two after a full-width character:
        // full, half, half are at 0, 2, 3.
        list.push_back({{"at", i - start}, {"kind", kind_name(c.kind)}, {"colour", hex_colour(c.colour)},
                        {"char", cp932_to_utf8(cell_bytes(c))}});
    }
    return list;
}

nlohmann::json message_json(const TextState& t) {
    const MessageState& m = t.msg;
    // While the backlog is open the name, text, reveal count and cells come from the view kept in
    // backlog.saved; the waiting and window flags still come from the message state.
    const PageView& v = t.backlog.open ? t.backlog.saved : m.page;
    const uint32_t name_end = v.name_start + v.name_count;
    return {{"text_shown", m.text_shown != 0},
            {"name_shown", v.name_shown != 0},
            {"name", v.name_shown ? cells_text(t.name_cells, v.name_start, name_end) : ""},
            {"text", cells_text(t.text_cells, v.text_start, v.text_end)},
            {"waiting", m.waiting != 0},
            {"timed_wait", m.timed_wait != 0},
            {"printing", m.stepwise != 0},
            {"revealed", v.revealed},
            {"page_cells", v.text_end - v.text_start},
            {"already_read", m.already_read != 0},
            {"window_visible", m.window_visible != 0},
            {"window_enabled", m.window_enabled != 0},
            {"erase_on_command", m.erase_on_command != 0},
            {"text_colour", hex_colour(m.text_colour)},
            {"place", {t.place.dx, t.place.dy}},
            {"draws", t.render.draws},
            {"cells", cells_json(t.text_cells, v.text_start, v.text_end)}};
}

nlohmann::json backlog_json(const TextState& t) {
    const Backlog& b = t.backlog;
    nlohmann::json pages = nlohmann::json::array();
    const uint32_t depth = backlog_depth(b);
    for (uint32_t k = depth; k > 0; --k) {
        // Oldest page first: k is the distance back from the current slot. Adding the ring size
        // before subtracting keeps the unsigned value from wrapping: slot 2 and k 3 give
        // kBacklogPages - 1.
        const uint32_t slot = (backlog_slot(b) + kBacklogPages - k) % kBacklogPages;
        const BacklogPage& p = b.pages[slot];
        pages.push_back({{"slot", slot},
                         {"name", p.name_shown ? cells_text(t.name_cells, p.name_start, p.name_end) : ""},
                         {"text", cells_text(t.text_cells, p.text_start, p.text_end)}});
    }
    return {{"index", backlog_slot(b)}, {"wrapped", backlog_wrapped(b)}, {"pushes", b.pushes},
            {"open", t.backlog.open != 0}, {"steps", b.steps}, {"pages", pages}};
}

}  // namespace

void dump_text_state(const TextState& t, const SessionState& session, const UserSettings& u, nlohmann::json& j) {
    j["message"] = message_json(t);
    j["backlog"] = backlog_json(t);
    j["skip"] = {{"held", session.held_skip != 0},
                 {"menu", session.menu_skip != 0},
                 {"allowed", session.skip_allowed != 0}};
    j["auto"] = {{"on", session.auto_mode != 0},
                 {"advance_time", t.msg.auto_advance_time},
                 {"ms_per_character", auto_ms_per_character(u.auto_speed)}};
}

}  // namespace q
