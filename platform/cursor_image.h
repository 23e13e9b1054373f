// An animated colour cursor as the window shows it: frames of 0xAARRGGBB pixels
// (rows top-down) with their hot spots, and the steps that show them in turn.
#pragma once
#include <cstdint>
#include <vector>

namespace q {

struct CursorFrame {
    int width = 0, height = 0;
    int hot_x = 0, hot_y = 0;
    std::vector<uint32_t> argb;
};

struct CursorStep {
    uint16_t frame = 0;     // index into frames
    uint32_t duration_ms = 0;
};

struct CursorAnimation {
    std::vector<CursorFrame> frames;
    std::vector<CursorStep> steps;  // shown in order, then again from the first
};

}  // namespace q
