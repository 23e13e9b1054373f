#include "tools/mask_patterns.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "engine/resources/mcg.h"

namespace q::tool {
namespace {

constexpr int W = int(kPlaneWidth), H = int(kPlaneHeight);

// A value 0-255 growing linearly with t over 0..span.
uint8_t ramp(int64_t t, int64_t span) { return uint8_t(std::clamp<int64_t>(span ? t * 255 / span : 0, 0, 255)); }

// Each pattern gives the value at top-down screen position (x, y).
using Pattern = uint8_t (*)(int x, int y, const MaskPatternOptions& o);

uint8_t left_right(int x, int, const MaskPatternOptions&) { return ramp(W - 1 - x, W - 1); }
uint8_t right_left(int x, int, const MaskPatternOptions&) { return ramp(x, W - 1); }
uint8_t top_bottom(int, int y, const MaskPatternOptions&) { return ramp(H - 1 - y, H - 1); }
uint8_t bottom_top(int, int y, const MaskPatternOptions&) { return ramp(y, H - 1); }
uint8_t blinds(int, int y, const MaskPatternOptions& o) {
    int band = (H + o.count - 1) / o.count;
    return ramp(band - 1 - y % band, band - 1);
}
uint8_t vertical_blinds(int x, int, const MaskPatternOptions& o) {
    int band = (W + o.count - 1) / o.count;
    return ramp(band - 1 - x % band, band - 1);
}
int64_t distance_sq(int x, int y) {
    int64_t dx = 2 * x + 1 - W, dy = 2 * y + 1 - H;
    return dx * dx + dy * dy;
}
// Integer square root, so the pattern is the same on every machine.
int64_t isqrt(int64_t v) {
    int64_t r = 0;
    for (int64_t bit = int64_t(1) << 40; bit; bit >>= 2)
        if (v >= r + bit) {
            v -= r + bit;
            r = (r >> 1) + bit;
        } else {
            r >>= 1;
        }
    return r;
}
uint8_t iris_out(int x, int y, const MaskPatternOptions&) {
    return ramp(isqrt(distance_sq(0, 0)) - isqrt(distance_sq(x, y)), isqrt(distance_sq(0, 0)));
}
uint8_t iris_in(int x, int y, const MaskPatternOptions& o) { return uint8_t(255 - iris_out(x, y, o)); }
uint8_t diagonal(int x, int y, const MaskPatternOptions&) { return ramp((W - 1 - x) + (H - 1 - y), W + H - 2); }

struct Named {
    const char* name;
    Pattern fn;
};
constexpr Named kPatterns[] = {
    {"left-right", left_right}, {"right-left", right_left}, {"top-bottom", top_bottom},
    {"bottom-top", bottom_top}, {"blinds", blinds},         {"vblinds", vertical_blinds},
    {"iris", iris_out},         {"iris-in", iris_in},       {"diagonal", diagonal},
};

void random_blocks(const MaskPatternOptions& o, std::vector<uint8_t>& plane) {
    std::mt19937 rng(o.seed);
    int b = o.count;
    int bw = (W + b - 1) / b, bh = (H + b - 1) / b;
    std::vector<uint8_t> values(size_t(bw) * size_t(bh));
    for (uint8_t& v : values) v = uint8_t(rng() & 0xFF);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            plane[size_t(H - 1 - y) * W + size_t(x)] = values[size_t(y / b) * size_t(bw) + size_t(x / b)];
}

}  // namespace

const std::vector<std::string>& mask_pattern_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Named& p : kPatterns) n.push_back(p.name);
        n.push_back("random");
        return n;
    }();
    return names;
}

Result<std::vector<uint8_t>> make_mask_pattern(std::string_view name, const MaskPatternOptions& opt) {
    std::vector<uint8_t> plane(kPlaneBytes, 0);
    if (opt.count < 1 || opt.count > 480) return Error{"--count must be 1 to 480"};
    bool found = false;
    if (name == "random") {
        random_blocks(opt, plane);
        found = true;
    }
    for (const Named& p : kPatterns) {
        if (name != p.name) continue;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) plane[size_t(H - 1 - y) * W + size_t(x)] = p.fn(x, y, opt);
        found = true;
    }
    if (!found) return Error{"unknown pattern '" + std::string(name) + "'"};
    if (opt.invert)
        for (uint8_t& v : plane) v = uint8_t(255 - v);
    return plane;
}

Result<std::vector<uint8_t>> mask_from_rgba(int width, int height, const std::vector<uint8_t>& rgba) {
    if (width != W || height != H)
        return Error{"a mask picture must be 640x480, not " + std::to_string(width) + "x" + std::to_string(height)};
    std::vector<uint8_t> plane(kPlaneBytes, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const uint8_t* p = &rgba[(size_t(y) * W + size_t(x)) * 4];
            plane[size_t(H - 1 - y) * W + size_t(x)] = uint8_t((p[0] * 299 + p[1] * 587 + p[2] * 114 + 500) / 1000);
        }
    return plane;
}

}  // namespace q::tool
