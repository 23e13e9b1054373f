// A menu strip as the window shows it: items left to right.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace q {

struct MenuItem {
    int32_t id = 0;
    std::string text;  // UTF-8, '&' marks the access key
    bool enabled = true;
    bool right_aligned = false;
};

constexpr int kMenuStripItems = 10;

struct MenuStrip {
    std::array<MenuItem, kMenuStripItems> items;
    int count = 0;
};

}  // namespace q
