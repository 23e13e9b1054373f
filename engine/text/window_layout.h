// Where the parts of the message window are on screen: the layout block's
// positions moved by the window's place (the player drags the window).
#pragma once
#include <array>
#include <cstdint>

#include "engine/text/message_state.h"

namespace q {

struct GameConfig;
struct SystemImage;
struct TextState;

// A hot spot: the mouse is inside when left < x < right and top < y < bottom.
struct HotSpot {
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    bool contains(int32_t x, int32_t y) const { return left < x && x < right && top < y && y < bottom; }
};

struct WindowLayout {
    int32_t origin_x = 0, origin_y = 0;  // the name row
    ScreenRect background;               // widened to the text width and its margins
    int32_t frame1_x = 0, frame1_y = 0;
    int32_t frame2_x = 0, frame2_y = 0;  // frame pieces 3 and 4 share its top
    int32_t text_x = 0, text_y = 0;
    int32_t panel5_x = 0, panel5_y = 0;
    int32_t panel6_x = 0, panel6_y = 0;
    int32_t panel8_x = 0, panel8_y = 0;
    std::array<HotSpot, 3> hot{};
    ScreenRect box;                      // the window box at this place
};

WindowLayout window_layout(const TextState& t, const GameConfig& config, const SystemImage& si);

// 3 x (inside hot spot 3) + 2 x (inside hot spot 2) + (inside hot spot 1).
int hot_spot_code(const WindowLayout& w, int32_t x, int32_t y);

// Everything the window draws at this place (for restoring what it covered),
// clipped to the screen.
ScreenRect window_area(const TextState& t, const SystemImage& si, const WindowLayout& w);

// The wait cursor's position after the page's last cell.
void wait_cursor_position(const TextState& t, const WindowLayout& w, int32_t& x, int32_t& y);

}  // namespace q
