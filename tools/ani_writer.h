// Writing animated cursor files (RIFF "ACON") from RGBA frames: each frame a
// cursor image with a 32-bit bitmap and its mask, the steps in frame order at
// one rate. The engine's reader reads them back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace q::tool {

struct AniFrameIn {
    int width = 0, height = 0;     // 1-256 each
    std::vector<uint8_t> rgba;     // rows top-down
};

// One cursor image file: ICONDIR type 2 with the hot spot, 32-bit BGRA bitmap
// (rows bottom-up) and the 1-bit mask (set where alpha is 0).
std::vector<uint8_t> cursor_image_bytes(const AniFrameIn& frame, int hot_x, int hot_y);

// The whole file; `rate_ms` is each frame's display time (stored in 1/60 s,
// at least one tick).
std::vector<uint8_t> ani_file_bytes(const std::vector<AniFrameIn>& frames, uint32_t rate_ms, int hot_x, int hot_y);

}  // namespace q::tool
