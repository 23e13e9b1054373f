// Descrambling a text operand into a fixed scratch area.
#pragma once
#include <cstddef>
#include <cstdint>

namespace q {

// Descrambles the operand of `size` bytes at `p` (terminator included, as
// scrambled_length measures it) into `out`, at most `capacity` bytes; a longer
// text is cut there, and a colour change cut by the limit is dropped whole.
// Returns the bytes written.
size_t descramble_bounded(const uint8_t* p, size_t size, uint8_t key, uint8_t terminator, uint8_t* out,
                          size_t capacity);

}  // namespace q
