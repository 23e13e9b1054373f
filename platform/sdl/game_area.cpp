/*
 * Places the game picture in the output below the menu strip and maps window points back onto it.
 * Sizes arrive in logical units and output pixels; the ratios stored in GameArea join the two, and
 * window_to_client relies on them and on the picture's rectangle.
 */
#include "platform/sdl/game_area.h"

#include <algorithm>
#include <cmath>

#include "platform/window.h"

namespace q {
namespace {

// The picture's size in an area of aw x ah pixels.
void fit_picture(int aw, int ah, GameArea& a) {
    // An area of 1300 x 1000 gives min(2, 2) = 2, so the picture is 1280 x 960. Below 640 x 480
    // this is 0 and the fitted branches run: 600 x 480 is limited by its width and gives 600 x
    // 450.
    int k = std::min(aw / kScreenWidth, ah / kScreenHeight);
    if (k >= 1) {
        a.scale = k;
        a.w = kScreenWidth * k;
        a.h = kScreenHeight * k;
    } else if (long(aw) * kScreenHeight <= long(ah) * kScreenWidth) {
        a.w = aw;
        a.h = int(long(aw) * kScreenHeight / kScreenWidth);
    } else {
        a.h = ah;
        a.w = int(long(ah) * kScreenWidth / kScreenHeight);
    }
}

}  // namespace

GameArea compute_game_area(int window_w, int window_h, int output_w, int output_h, int strip_h) {
    GameArea a;
    a.window_w = std::max(window_w, 1);
    a.window_h = std::max(window_h, 1);
    a.output_w = std::max(output_w, 0);
    a.output_h = std::max(output_h, 0);
    a.strip_h = std::max(strip_h, 0);
    a.pixels_per_unit_x = float(a.output_w) / float(a.window_w);
    a.pixels_per_unit_y = float(a.output_h) / float(a.window_h);
    int strip_px = int(std::lround(float(a.strip_h) * a.pixels_per_unit_y));
    int aw = a.output_w, ah = a.output_h - strip_px;
    // No room is left, so the picture keeps size 0, which window_to_client tests before dividing.
    if (aw <= 0 || ah <= 0) return a;
    fit_picture(aw, ah, a);
    a.x = (aw - a.w) / 2;
    a.y = strip_px + (ah - a.h) / 2;
    return a;
}

bool window_to_client(const GameArea& area, int wx, int wy, int32_t& cx, int32_t& cy) {
    cx = cy = 0;
    if (area.w <= 0 || area.h <= 0) return false;
    float px = float(wx) * area.pixels_per_unit_x, py = float(wy) * area.pixels_per_unit_y;
    // Rounding down keeps a point just left of the picture outside: -0.5 becomes -1, where
    // truncation would give 0.
    float fx = std::floor((px - float(area.x)) * float(kScreenWidth) / float(area.w));
    float fy = std::floor((py - float(area.y)) * float(kScreenHeight) / float(area.h));
    bool inside = fx >= 0 && fy >= 0 && fx < kScreenWidth && fy < kScreenHeight;
    cx = int32_t(std::clamp(fx, 0.0f, float(kScreenWidth - 1)));
    cy = int32_t(std::clamp(fy, 0.0f, float(kScreenHeight - 1)));
    return inside;
}

}  // namespace q
