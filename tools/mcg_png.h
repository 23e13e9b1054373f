// Conversions between PNG pixels (RGBA bytes, rows top-down) and the engine's
// pixels (0xAARRGGBB words, rows bottom-up), and decoding an MCG file for the tools.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"
#include "engine/resources/mcg.h"

namespace q::tool {

struct BottomUpImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // bottom-up 0xAARRGGBB
};

BottomUpImage from_rgba(int width, int height, const std::vector<uint8_t>& rgba);
std::vector<uint8_t> to_rgba(const BottomUpImage& img);

// Reads a PNG as a bottom-up picture; an error says "PATH: problem".
Result<BottomUpImage> read_png_picture(const std::string& path);
Status write_png_picture(const std::string& path, const BottomUpImage& img);

enum class DecodeLayout : uint8_t {
    kAsLoaded,  // frame types as their frame, alpha types as their stored rectangle
    kFrame,     // alpha types placed in their frame, transparent around them
};

struct DecodedMcg {
    BottomUpImage image;
    McgHeader header;
};

// Decodes MCG bytes into a picture: opaque types with A = 255, byte planes as
// grey. An error says the problem.
Result<DecodedMcg> decode_mcg_file(const std::vector<uint8_t>& file, DecodeLayout layout);

}  // namespace q::tool
