// The window layout block of the game data file: named offsets of its 102
// 16-bit numbers and accessors. Offsets count from the block's first byte (the
// thumbnail size code); number k of GameConfig::layout is at offset 1 + 2k.
// Source rectangles are stored as left, right, top, bottom.
#pragma once
#include <cstdint>

#include "engine/resources/game_config.h"

namespace q {

enum LayoutOffset : uint8_t {
    kLayoutSaveScenario = 1,
    kLayoutLoadScenario = 3,
    kLayoutWindowOrigin = 5,       // x, y
    kLayoutBackground = 9,         // left, top, height
    kLayoutFrame1Source = 15,
    kLayoutFrame1Position = 23,
    kLayoutFrame2Source = 27,
    kLayoutFrame2Position = 35,
    kLayoutFrame3Source = 39,
    kLayoutFrame4Source = 47,
    kLayoutTextOrigin = 55,        // x, y
    kLayoutArea1 = 59,             // left, top, width, height
    kLayoutPanel5Source = 67,
    kLayoutPanel5Position = 75,
    kLayoutHotSpot1 = 79,          // left, right, top, bottom
    kLayoutWaitCursorBottom = 87,
    kLayoutArea2 = 89,
    kLayoutPanel6Source = 97,
    kLayoutPanel7Source = 105,
    kLayoutPanel6Position = 113,
    kLayoutHotSpot2 = 117,
    kLayoutPanel8Source = 125,
    kLayoutPanel9Source = 133,
    kLayoutPanel8Position = 141,
    kLayoutHotSpot3 = 145,
    kLayoutBarA = 153,             // 13 numbers, see BarLayout
    kLayoutBarB = 179,
};

// The number at an odd offset 1..203 of the layout block; 0 for any other offset.
inline uint16_t layout_word(const GameConfig& c, unsigned offset) {
    if (offset < 1 || offset > 203 || offset % 2 == 0) return 0;
    return c.layout[(offset - 1) / 2];
}

// Four numbers from `offset` on as left, right, top, bottom.
inline Rect16 layout_rect(const GameConfig& c, unsigned offset) {
    return Rect16{layout_word(c, offset), layout_word(c, offset + 2), layout_word(c, offset + 4),
                  layout_word(c, offset + 6)};
}

// Frame piece 1 is absent when its right is its left + 1, counted in the
// block's 16-bit words (so left 65535 with right 0 is absent too).
inline bool frame1_present(const GameConfig& c) {
    const Rect16 r = layout_rect(c, kLayoutFrame1Source);
    return r.left != uint16_t(r.right - 1);
}

// The thirteen numbers of bar A or bar B, in file order.
struct BarLayout {
    uint16_t left_piece_left = 0, left_piece_right = 0;
    uint16_t middle_piece_left = 0, middle_piece_right = 0;
    uint16_t right_piece_left = 0, right_piece_right = 0;
    uint16_t top = 0, bottom = 0;
    uint16_t ref_left = 0, ref_right = 0;  // the fixed margins are left_piece_right - ref_left, ref_right - right_piece_left
    uint16_t band_top = 0, band_bottom = 0;
    uint16_t baseline = 0;
};

inline BarLayout layout_bar(const GameConfig& c, unsigned offset) {
    auto w = [&](unsigned k) { return layout_word(c, offset + 2 * k); };
    return BarLayout{w(0), w(1), w(2), w(3), w(4), w(5), w(6), w(7), w(8), w(9), w(10), w(11), w(12)};
}

}  // namespace q
