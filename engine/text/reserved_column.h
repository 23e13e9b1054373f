// The characters that may stand in the reserved last column of a line: line-end
// punctuation, closing brackets and small kana.
#pragma once
#include <cstdint>

namespace q {

bool may_end_line(uint8_t lead, uint8_t trail);

}  // namespace q
