// The cells of a laid-out page, one per half-width column, as the message
// window lays them out and the glyph planes are rasterised from.
#pragma once
#include <cstdint>

namespace q {

enum class CellKind : uint8_t {
    Empty = 0,   // nothing; takes two cells
    Blank = 1,   // a half-width space
    Full = 2,    // a full-width character; takes two cells
    Half = 3,    // a half-width character
    Filler = 4,  // rest of a line after a line break
};

struct TextCell {
    CellKind kind = CellKind::Empty;
    uint32_t colour = 0;   // 0x00RRGGBB
    uint8_t chr[2] = {};   // Shift-JIS: both bytes full-width, the first half-width
};

}  // namespace q
