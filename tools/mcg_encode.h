// Writing MCG pictures and byte planes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"

namespace q::tool {

// A picture to encode: bottom-up 0xAARRGGBB pixels, rows contiguous.
struct McgSource {
    int width = 0, height = 0;
    const uint32_t* pixels = nullptr;
};

struct McgEncodeOptions {
    int type = -1;                  // -1: the smallest encoding that keeps the picture's alpha
    bool crop = false;              // alpha types: store only the rectangle that is not transparent
    int frame_width = 0, frame_height = 0;  // 0: the picture's size
    int offset_x = 0, offset_y = 0; // the picture's place in its frame; y rows up from the bottom
};

// The byte that occurs least often in the given planes (the smallest such value).
uint8_t least_frequent_byte(const std::vector<const std::vector<uint8_t>*>& planes);

// Appends one run-length plane: runs of four or more, and every literal marker
// byte, become marker, count, value.
void append_run_plane(const uint8_t* values, size_t n, uint8_t marker, std::vector<uint8_t>& out);

// Encodes a picture. An error with the reason for a type that cannot hold it
// (for example an opaque type for a picture with transparency is refused unless
// asked for explicitly, which drops the alpha) or sizes beyond 65535.
Result<std::vector<uint8_t>> encode_mcg(const McgSource& src, const McgEncodeOptions& opt);

// Encodes a 640x480 byte plane (a mask) as type 4 or 5; -1 picks the smaller.
Result<std::vector<uint8_t>> encode_mcg_plane(const uint8_t* plane, int type);

// The type the automatic choice takes for this picture.
int choose_mcg_type(const McgSource& src);

}  // namespace q::tool
