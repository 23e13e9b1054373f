// Copying part of a bottom-up frame into a top-down image (both 640x480 words).
#pragma once
#include <cstdint>

namespace q {

// Copies the rectangle (top-down screen coordinates, clipped to the screen) of the
// bottom-up `frame` into the same place of the top-down `image`.
void copy_frame_rect_top_down(const uint32_t* frame, int x, int y, int w, int h, uint32_t* image);

}  // namespace q
