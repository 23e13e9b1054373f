// The picture of an update package: a 320 x 240 picture from a PNG or BMP file,
// stored as a 24-bit device-independent bitmap (40-byte info header, then the
// rows bottom-up, each padded to a multiple of 4 bytes, no colour table).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"

namespace q::tool {

// RGBA pixels (4 bytes each, rows top-down) as a 24-bit bitmap block; alpha is dropped.
std::vector<uint8_t> make_picture_block(int width, int height, const std::vector<uint8_t>& rgba);

struct RgbaPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // 4 bytes a pixel, rows top-down
};

// Reads a BMP file (uncompressed 24- or 32-bit) as RGBA, rows top-down; an error
// says "PATH: problem".
Result<RgbaPicture> read_bmp_rgba(const std::string& path);

// Reads a PNG or BMP file (told apart by their signatures) that must be 320 x 240
// and makes the picture block of it.
Result<std::vector<uint8_t>> load_package_picture(const std::string& path);

}  // namespace q::tool
