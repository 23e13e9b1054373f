/*
 * Holds four picture slots; place indexes them by current_slot, 0 to 3.
 */
#pragma once
#include <vector>

struct ImageSlot {
    int base_x = 0, base_y = 0;
};

struct GraphicsState {
    int current_layer = 0, current_slot = 0;
    ImageSlot slots[4];
    std::vector<unsigned> frame;
};
