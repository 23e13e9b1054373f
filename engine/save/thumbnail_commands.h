// Showing a slot's thumbnail on a layer (0xC5-0xC8).
#pragma once
#include <cstdint>

namespace q {

struct Engine;

enum class ThumbStart : uint8_t { kPending, kAtOnce };

struct ThumbRequest {
    uint16_t slot = 0;
    int layer = 0;
    uint32_t x = 0, y = 0;
    uint8_t transition = 0;
    ThumbStart start = ThumbStart::kPending;
    const char* loader = "CMD_THUMBLOAD1";  // named in the failure message
};

// Reads the slot's thumbnail into the layer's back slot with a pending
// transition, started at once for kAtOnce. False after the fatal failure message.
bool show_thumbnail(Engine& eng, const ThumbRequest& r);

}  // namespace q
