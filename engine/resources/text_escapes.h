// Copying the strings of the game data file into fixed-size fields.
//
// Strings read through the string scratch buffer hold at most 127 bytes; every
// field holds its capacity minus one plus the NUL. A string that does not fit
// is cut at a character boundary (a double-byte Shift-JIS character is never
// split) and the field is always NUL-terminated.
#pragma once
#include <cstddef>
#include <string_view>

namespace q {

constexpr size_t kStringScratchBytes = 128;

enum class StringCopy {
    Plain,       // byte for byte
    Escaped,     // "\S" or "\s" becomes a space
    ProductKey,  // as Escaped, and "\\" becomes one backslash
};

// The part of `raw` that the string scratch buffer holds (at most 127 bytes).
std::string_view scratch_part(std::string_view raw);

// Copies `src` into `out` (capacity bytes, NUL included) with the given decoding,
// walking the text as Shift-JIS: a double-byte character is copied whole and never
// taken for an escape. Returns the bytes written before the NUL.
size_t copy_game_string(std::string_view src, StringCopy mode, char* out, size_t capacity);

}  // namespace q
