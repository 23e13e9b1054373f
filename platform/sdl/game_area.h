// Where the 640x480 game picture sits in the window, and the mapping of window
// points to the game's client coordinates.
#pragma once
#include <cstdint>

namespace q {

struct GameArea {
    // Window size in logical units (SDL window coordinates) and in output pixels.
    int window_w = 0, window_h = 0;
    int output_w = 0, output_h = 0;
    int strip_h = 0;  // menu strip height, logical units
    // The picture, in output pixels.
    int x = 0, y = 0, w = 0, h = 0;
    int scale = 0;  // the whole-number scale, 0 when fitted
    float pixels_per_unit_x = 1, pixels_per_unit_y = 1;
};

// The picture below the strip: the largest whole-number scale that fits, centred,
// else fitted with the aspect kept; the rest is black bars.
GameArea compute_game_area(int window_w, int window_h, int output_w, int output_h, int strip_h);

// A window point (logical units) in client coordinates, clamped to 0..639, 0..479.
// Returns whether the point lies on the picture.
bool window_to_client(const GameArea& area, int wx, int wy, int32_t& cx, int32_t& cy);

// Whether a window point (logical units) lies on the menu strip.
inline bool in_menu_strip(const GameArea& area, int wy) { return wy < area.strip_h; }

}  // namespace q
