// The Unicode code point of every Shift-JIS (CP932) character, looked up by code:
// a single byte b at index b, a double-byte character at (lead << 8) | trail.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace q {

class SjisUnicodeTable {
public:
    // Builds the table once (about 11,000 conversions).
    SjisUnicodeTable();
    // 0 when the code has no character.
    char32_t lookup(const uint8_t* chr, size_t length) const;

private:
    std::vector<char16_t> table_;  // CP932 maps only into the basic plane
};

}  // namespace q
