// Names of the layout block's numbers in the game data description: each group
// is a run of numbers from one offset on, written as a single number or as an
// inline table of named parts.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace q::tool {

struct LayoutGroup {
    std::string_view name;
    uint8_t offset;                    // of the first number in the layout block
    std::span<const std::string_view> parts;  // empty: a single number
};

std::span<const LayoutGroup> layout_groups();

}  // namespace q::tool
