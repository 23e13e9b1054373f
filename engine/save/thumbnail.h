// The thumbnail of a save, taken from the 640x480 bottom-up frame buffer.
#pragma once
#include <cstdint>
#include <string>

#include "common/result.h"

namespace q {

// Writes the thumbnail of size code `code` as little-endian 32-bit pixels,
// bottom-up, into `out` (thumbnail_size(code).bytes() bytes):
//   codes 1-4: averages of square blocks of 2, 4, 8 or 16 pixels, each of red,
//              green and blue summed and divided by the block's pixel count with
//              the remainder dropped; the top byte is 0;
//   code 5:    220x165 samples, row y*kScreenHeight/165 and column x*kScreenWidth/220,
//              copied whole;
//   others:    the frame copied whole.
void capture_thumbnail(uint8_t code, const uint32_t* frame, uint8_t* out);

// Reads the `bytes` thumbnail bytes of slot file `path` (after its 4-byte
// header) into `out` as native 32-bit pixels; fails with the file and the
// reason when it cannot be read or is shorter.
Status read_thumbnail_pixels(const std::string& path, uint32_t bytes, uint8_t* out);

}  // namespace q
