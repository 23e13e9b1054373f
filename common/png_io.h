// PNG files as 8-bit RGBA pixels, rows top-down (tools and screenshots).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace q {

// Largest width or height accepted when reading.
constexpr int kPngMaxSide = 16384;

// Reads any PNG and converts it to RGBA, 4 bytes per pixel, rows top-down.
// False with "PATH: problem" in `error` when the file is missing or not a valid PNG.
bool read_png_rgba(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
                   std::string* error = nullptr);

// Writes RGBA pixels (4 bytes each, rows top-down) as a PNG, atomically.
bool write_png_rgba(const std::string& path, int width, int height, const uint8_t* rgba,
                    std::string* error = nullptr);

// Encodes RGBA pixels as PNG bytes in memory.
bool encode_png_rgba(int width, int height, const uint8_t* rgba, std::vector<uint8_t>& png,
                     std::string* error = nullptr);

}  // namespace q
