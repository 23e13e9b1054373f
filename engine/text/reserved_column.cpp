/*
 * Decides by lead byte and table lookup whether a full-width character may stay in a line's last
 * column; layout moves the others to the next line.
 */
#include "engine/text/reserved_column.h"

#include <algorithm>
#include <iterator>

namespace q {
namespace {

// 、。，．・：；？！゛゜´｀¨＾ (0x41-0x4F) and the rest of the 0x81 row.
constexpr uint8_t kRow81[] = {0x5B, 0x60, 0x63, 0x64, 0x66, 0x68, 0x6A, 0x6C,
                              0x6E, 0x70, 0x72, 0x74, 0x76, 0x78, 0x7A};
// ぁぃぅぇぉっゃゅょゎ
constexpr uint8_t kRow82[] = {0x9F, 0xA1, 0xA3, 0xA5, 0xA7, 0xC1, 0xE1, 0xE3, 0xE5, 0xEC};
// ァィゥェォッャュョヮヵヶ
constexpr uint8_t kRow83[] = {0x40, 0x42, 0x44, 0x46, 0x48, 0x62, 0x83, 0x85, 0x87, 0x8E, 0x95, 0x96};

template <size_t N>
bool in(const uint8_t (&row)[N], uint8_t b) {
    return std::find(std::begin(row), std::end(row), b) != std::end(row);
}

}  // namespace

bool may_end_line(uint8_t lead, uint8_t trail) {
    switch (lead) {
        // 0x42 passes by the range and 0x76 by the table. The full-width space, 0x40, passes
        // neither, so it moves on and can become a speaker's indent.
        case 0x81: return (trail >= 0x41 && trail <= 0x4F) || in(kRow81, trail);
        case 0x82: return in(kRow82, trail);
        case 0x83: return in(kRow83, trail);
        default: return false;
    }
}

}  // namespace q
