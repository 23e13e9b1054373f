// PNG files as 8-bit RGBA pixels, rows top-down (tools and screenshots).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"

namespace q {

// Largest width or height accepted when reading.
constexpr int kPngMaxSide = 16384;

// Reads any PNG and converts it to RGBA, 4 bytes per pixel, rows top-down.
// Fails with "PATH: problem" when the file is missing or not a valid PNG.
Status read_png_rgba(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);

// Writes RGBA pixels (4 bytes each, rows top-down) as a PNG, atomically.
Status write_png_rgba(const std::string& path, int width, int height, const uint8_t* rgba);

// Encodes RGBA pixels as PNG bytes in memory.
Status encode_png_rgba(int width, int height, const uint8_t* rgba, std::vector<uint8_t>& png);

}  // namespace q
