// Laying descrambled text out into cells: one cell per half-width column, a
// full-width character taking two. A message page has line handling (the
// reserved last column of lines 1 and 2, the indent of a speaker's continuation
// lines, explicit line breaks); a speaker name has none.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/resources/game_config.h"
#include "engine/text/glyph_cells.h"

namespace q {

// Where the text codes get their values: the current names of the name table
// (codes 100-151) and the variables (colour components given by variable).
struct TextSources {
    const std::array<NameRecord, kNameRecords>* names = nullptr;
    const int32_t* variables = nullptr;
    size_t variable_count = 0;
};

struct CellLayout {
    TextCell* cells = nullptr;
    uint32_t capacity = 0;       // cells the slot holds; nothing is stored beyond
    uint32_t count = 0;          // cells used: the position of the next cell
    int line_cells = 0;          // 2W; 0: no line handling (a speaker name)
    bool speaker = false;        // a speaker name is shown
    bool name_colour = false;    // a name code inserts its name in the record's colour
    uint32_t text_colour = 0xFFFFFF;
    uint32_t default_colour = 0xFFFFFF;
    uint32_t base_colour = 0xFFFFFF;
    bool dialogue_closed = false;  // a closing bracket was laid out
    uint32_t characters = 0;     // characters laid out
};

void lay_out_half_width(CellLayout& out, uint8_t chr);
void lay_out_full_width(CellLayout& out, uint8_t lead, uint8_t trail);
void lay_out_line_break(CellLayout& out);

// Lays out `size` bytes of descrambled text with its control codes: FF 01 line
// break, FF 02 and three colour components, FF 03 default colour, FF 100-151 a
// name of the name table; any other FF code is skipped. A code cut short ends
// the text.
void lay_out_text(CellLayout& out, const uint8_t* text, size_t size, const TextSources& sources);

// Whether the text begins with a name-table code.
bool begins_with_name_code(const uint8_t* text, size_t size);

}  // namespace q
