// Transition masks: 640x480 byte planes, rows bottom-up, whose high values
// change first.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace q::tool {

struct MaskPatternOptions {
    int count = 8;        // blinds: stripes; random: block size in pixels
    uint32_t seed = 1;    // random dissolve
    bool invert = false;  // reverse the order of change
};

// The names of the generated patterns, for help and errors.
const std::vector<std::string>& mask_pattern_names();

// A plane (307,200 bytes) of a named pattern; an error for an unknown name or
// an option out of range.
Result<std::vector<uint8_t>> make_mask_pattern(std::string_view name, const MaskPatternOptions& opt);

// Grey values of an RGBA picture (rows top-down) of exactly 640x480 as a plane.
Result<std::vector<uint8_t>> mask_from_rgba(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace q::tool
