/*
 * Reads descrambled text byte by byte and turns it into a run of cells, with CellLayout holding
 * the position, colours and limits throughout. Control codes change the colour, fill up a line or
 * insert a name; characters go through the half-width or full-width function, and all cells are
 * written by put, which checks the capacity. Full-width characters first pass the line rules,
 * which may add padding cells. A line_cells of 0 switches off line rules, breaks and bracket
 * handling.
 */
#include "engine/text/page_layout.h"

#include <cstring>

#include "common/byte_reader.h"
#include "common/sjis.h"
#include "engine/text/reserved_column.h"

namespace q {
namespace {

constexpr uint8_t kCodeLead = 0xFF;
constexpr uint8_t kLineBreak = 0x01;
constexpr uint8_t kColourCode = 0x02;
constexpr uint8_t kDefaultColourCode = 0x03;
constexpr uint8_t kFirstNameCode = 100;
constexpr uint8_t kLastNameCode = 151;
constexpr uint8_t kSpaceLead = 0x81, kSpaceTrail = 0x40;  // full-width space

bool is_closing_bracket(uint8_t lead, uint8_t trail) {
    return lead == 0x81 && (trail == 0x76 || trail == 0x78 || trail == 0x6A);  // 」 』 ）
}

// Stores a cell of `span` cells at the current position; false when it does not fit.
bool put(CellLayout& out, CellKind kind, uint8_t a, uint8_t b, uint32_t span) {
    // A character is stored whole or not at all, so a full-width one is never cut at the end of
    // the slot.
    if (out.count + span > out.capacity) return false;
    TextCell& c = out.cells[out.count];
    c.kind = kind;
    c.colour = out.text_colour;
    c.chr[0] = a;
    c.chr[1] = b;
    // The second column gets an Empty cell, which keeps one cell per half-width column, the basis
    // of the position arithmetic.
    if (span == 2) out.cells[out.count + 1] = TextCell{CellKind::Empty, out.text_colour, {0, 0}};
    out.count += span;
    return true;
}

bool put_empty(CellLayout& out) { return put(out, CellKind::Empty, 0, 0, 2); }

uint32_t line_end_cell(const CellLayout& out, int line) { return uint32_t(line * out.line_cells - 1); }

// Where lines 2 and 3 start and the reserved columns of lines 1 and 2 begin.
bool at_line_end(const CellLayout& out) {
    return out.count == line_end_cell(out, 1) || out.count == line_end_cell(out, 2);
}
bool at_reserved_column(const CellLayout& out) {
    return out.count == line_end_cell(out, 1) - 1 || out.count == line_end_cell(out, 2) - 1;
}
bool at_continuation_line(const CellLayout& out) {
    return out.count == uint32_t(out.line_cells) || out.count == uint32_t(2 * out.line_cells);
}

// The line rules before a full-width character; false when the character is
// used up (dropped) or no longer fits.
bool apply_line_rules(CellLayout& out, uint8_t lead, uint8_t trail) {
    // With 40 cells a line, a character at 39 would straddle two lines, so one blank moves it to
    // 40. At 38 only a character allowed by may_end_line stays; others are pushed to 40 by an
    // empty pair. The indent test comes last because either step can bring the position to the
    // start of a line.
    if (at_line_end(out) && !put(out, CellKind::Blank, ' ', 0, 1)) return false;
    if (at_reserved_column(out) && !may_end_line(lead, trail) && !put_empty(out)) return false;
    if (out.speaker && at_continuation_line(out)) {
        if (lead == kSpaceLead && trail == kSpaceTrail) {
            put_empty(out);  // the indent takes the place of the space
            ++out.characters;
            return false;
        }
        if (!put_empty(out)) return false;
    }
    return true;
}

// A short read gives 0 here and is caught by the caller's in.failed(). A variable supplies its low
// 8 bits, so 300 becomes 44, and an index outside the table gives 0.
uint8_t colour_component(ByteReader& in, const TextSources& src) {
    uint8_t tag = 0, v = 0;
    in.u8(tag);
    if (tag == 0) {
        in.u8(v);
        return v;
    }
    uint16_t index = 0;
    if (!in.u16be(index)) return 0;
    return index < src.variable_count && src.variables ? uint8_t(src.variables[index]) : 0;
}

// Lays out a name of the name table as plain characters.
void lay_out_name_record(CellLayout& out, uint8_t record, const TextSources& src) {
    if (!src.names || record >= src.names->size()) return;
    const NameRecord& r = (*src.names)[record];
    const uint8_t* s = reinterpret_cast<const uint8_t*>(r.current.data());
    const size_t n = strnlen(r.current.data(), r.current.size());
    // The record's colour applies to the inserted name only; the text after it goes on in the
    // colour it had.
    const uint32_t saved = out.text_colour;
    if (out.name_colour) out.text_colour = r.colour;
    for (size_t i = 0; i < n;) {
        // Control codes are not interpreted inside a name. A lead byte without a valid trail byte
        // is laid out as a half-width character.
        if (sjis_is_lead(s[i]) && i + 1 < n && sjis_is_trail(s[i + 1])) {
            lay_out_full_width(out, s[i], s[i + 1]);
            i += 2;
        } else {
            lay_out_half_width(out, s[i]);
            ++i;
        }
    }
    if (out.name_colour) out.text_colour = saved;
}

// One FF code; false when it is cut short.
bool lay_out_code(CellLayout& out, ByteReader& in, const TextSources& src) {
    uint8_t code = 0;
    if (!in.u8(code)) return false;
    if (code == kLineBreak) {
        lay_out_line_break(out);
    } else if (code == kColourCode) {
        // Three separate statements fix the reading order, which a single expression would not.
        // The colour changes only when all three were read: 0x10, 0x20, 0x30 give 0x102030.
        uint32_t r = colour_component(in, src);
        uint32_t g = colour_component(in, src);
        uint32_t b = colour_component(in, src);
        if (in.failed()) return false;
        out.text_colour = (r << 16) | (g << 8) | b;
    } else if (code == kDefaultColourCode) {
        out.text_colour = out.default_colour;
    } else if (code >= kFirstNameCode && code <= kLastNameCode) {
        // Code 100 is record 0 and code 151 is record 51.
        lay_out_name_record(out, uint8_t(code - kFirstNameCode), src);
    }
    return true;
}

}  // namespace

// No line rules apply, so a half-width character may fill a line's last cell. It is counted only
// if it was stored.
void lay_out_half_width(CellLayout& out, uint8_t chr) {
    if (put(out, chr == ' ' ? CellKind::Blank : CellKind::Half, chr, 0, 1)) ++out.characters;
}

void lay_out_full_width(CellLayout& out, uint8_t lead, uint8_t trail) {
    if (out.line_cells > 0 && !apply_line_rules(out, lead, trail)) return;
    const bool space = lead == kSpaceLead && trail == kSpaceTrail;
    if (!put(out, space ? CellKind::Empty : CellKind::Full, space ? 0 : lead, space ? 0 : trail, 2)) return;
    ++out.characters;
    // Only the default colour changes. Text after the bracket keeps its colour until a
    // default-colour code or the next page.
    if (out.line_cells > 0 && is_closing_bracket(lead, trail)) {
        out.dialogue_closed = true;
        out.default_colour = out.base_colour;
    }
}

void lay_out_line_break(CellLayout& out) {
    if (out.line_cells <= 0) return;
    const uint32_t next = (out.count / uint32_t(out.line_cells) + 1) * uint32_t(out.line_cells);
    while (out.count < next && put(out, CellKind::Filler, 0, 0, 1)) {
    }
}

void lay_out_text(CellLayout& out, const uint8_t* text, size_t size, const TextSources& sources) {
    ByteReader in(text, size);
    uint8_t b = 0;
    while (in.u8(b)) {
        if (b == kCodeLead) {
            if (!lay_out_code(out, in, sources)) return;
            continue;
        }
        // The reader has already passed `b`, so this is the index of a possible trail byte. It is
        // checked before being consumed, so an unpaired lead byte does not swallow the next one.
        const size_t at = in.pos();
        if (sjis_is_lead(b) && at < size && sjis_is_trail(text[at])) {
            lay_out_full_width(out, b, text[at]);
            in.skip(1);
        } else {
            lay_out_half_width(out, b);
        }
    }
}

bool begins_with_name_code(const uint8_t* text, size_t size) {
    return size >= 2 && text[0] == kCodeLead && text[1] >= kFirstNameCode && text[1] <= kLastNameCode;
}

}  // namespace q
