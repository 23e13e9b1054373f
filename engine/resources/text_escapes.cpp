/*
 * Copies and cuts Shift-JIS strings one whole character at a time. Both functions take their step
 * from char_length, which matters because the trail byte of a double-byte character can be 0x5C,
 * the backslash that starts an escape.
 */
#include "engine/resources/text_escapes.h"

#include <cstdint>

#include "common/sjis.h"

namespace q {
namespace {

// Length of the character at `i`: 2 for a lead byte followed by a trail byte.
size_t char_length(std::string_view s, size_t i) {
    if (i + 1 < s.size() && sjis_is_lead(uint8_t(s[i])) && sjis_is_trail(uint8_t(s[i + 1]))) return 2;
    return 1;
}

}  // namespace

std::string_view scratch_part(std::string_view raw) {
    const size_t limit = kStringScratchBytes - 1;
    size_t i = 0;
    while (i < raw.size()) {
        size_t n = char_length(raw, i);
        // With 126 bytes taken, a double-byte character would make 128, so the part ends at 126.
        if (i + n > limit) break;
        i += n;
    }
    return raw.substr(0, i);
}

size_t copy_game_string(std::string_view src, StringCopy mode, char* out, size_t capacity) {
    if (capacity == 0) return 0;
    const size_t limit = capacity - 1;
    size_t i = 0, w = 0;
    while (i < src.size()) {
        size_t n = char_length(src, i);
        char one = 0;
        bool escape = false;
        // A backslash that ends the string or starts no known escape is copied as it stands.
        if (n == 1 && mode != StringCopy::Plain && src[i] == '\\' && i + 1 < src.size()) {
            char next = src[i + 1];
            if (next == 'S' || next == 's') { one = ' '; escape = true; }
            else if (next == '\\' && mode == StringCopy::ProductKey) { one = '\\'; escape = true; }
        }
        if (escape) {
            if (w + 1 > limit) break;
            out[w++] = one;
            i += 2;
            continue;
        }
        if (w + n > limit) break;
        for (size_t k = 0; k < n; ++k) out[w++] = src[i + k];
        i += n;
    }
    out[w] = 0;
    return w;
}

}  // namespace q
