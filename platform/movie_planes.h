// One movie picture as its decoder gives it: planar 4:2:0 YUV (a Y plane, then
// U and V at half the size each way) at the movie's own size, and the place it
// is shown at in the 640x480 client area (top-down, aspect kept).
#pragma once
#include <cstdint>

namespace q {

struct MoviePlanes {
    const uint8_t* plane[3] = {};  // Y, U, V
    int pitch[3] = {};             // bytes from one row to the next
    int width = 0, height = 0;     // of the Y plane
    int x = 0, y = 0, w = 0, h = 0;
};

}  // namespace q
