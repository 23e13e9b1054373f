// Graphics state: the frame buffer, the scene snapshot and (added by the
// graphics subsystem) layers, slots and transitions.
#pragma once
#include <cstdint>
#include <vector>

namespace q {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
constexpr int kFramePixels = kFrameWidth * kFrameHeight;

struct GraphicsState {
    // Bottom-up 640x480 pixels (0xAARRGGBB); allocated once at initialisation.
    std::vector<uint32_t> frame;
    std::vector<uint32_t> snapshot;
    uint32_t snapshot_valid = 0;
    uint32_t snapshot_armed = 0;
};

}  // namespace q
