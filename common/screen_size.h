// The game's screen, 640 x 480 pixels: the frame buffer, the window's client
// area, the picture planes and masks, a full-size thumbnail and a movie's
// picture all have this size.
#pragma once

namespace q {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kScreenPixels = kScreenWidth * kScreenHeight;

}  // namespace q
