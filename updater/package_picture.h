// The part of the package's picture block that the updater window shows: the
// top-left 320 x 240 pixels of the bitmap, whose rows are stored bottom-up.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"

namespace q {

// Fills `out` with 320 x 240 pixels, top-down rows, 0xAARRGGBB. The pixel rows
// start at the offset held in the block's first word (the info header size), as
// the original program takes them. Uncompressed 24- and 32-bit bitmaps are shown;
// a pixel that lies outside the bitmap or the block gets `background`. An error,
// with `out` filled with the background, when the block holds no bitmap that can
// be shown (an empty block included).
Status picture_area(const std::vector<uint8_t>& block, uint32_t background, std::vector<uint32_t>& out);

}  // namespace q
