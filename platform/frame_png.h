// The game's picture as a PNG file: the one writer behind the headless
// screenshots and the window's screenshot key, so both give the same bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"

namespace q {

// 0xAARRGGBB words to R, G, B, 255 bytes.
void frame_to_opaque_rgba(const std::vector<uint32_t>& words, std::vector<uint8_t>& rgba);

// Writes a top-down 640x480 image of 0xAARRGGBB words as an opaque PNG.
Status write_frame_png(const std::string& path, const std::vector<uint32_t>& image);

}  // namespace q
