// The starter system image, drawn with plain rectangles and triangles. Piece
// positions are those of the layout in the starter game data description.
#include <algorithm>
#include <cstdlib>

#include "tools/game_template.h"

namespace q::tool {
namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

constexpr Rgba kFill{0x20, 0x30, 0x60, 0xC0};
constexpr Rgba kEdge{0xC0, 0xD8, 0xFF, 0xFF};
constexpr Rgba kBarFill{0x10, 0x20, 0x40, 0xD0};
constexpr Rgba kBarEdge{0x80, 0x90, 0xC0, 0xFF};
constexpr Rgba kLitFill{0x40, 0x60, 0xC0, 0xE0};
constexpr Rgba kLitEdge{0xE0, 0xE8, 0xFF, 0xFF};

class Canvas {
public:
    Canvas() : px_(size_t(kTemplateImageWidth) * kTemplateImageHeight * 4, 0) {}

    void put(int x, int y, Rgba c) {
        if (x < 0 || y < 0 || x >= kTemplateImageWidth || y >= kTemplateImageHeight) return;
        uint8_t* p = &px_[(size_t(y) * kTemplateImageWidth + size_t(x)) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }

    void fill(int x, int y, int w, int h, Rgba c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) put(i, j, c);
    }

    // A filled box with a one-pixel border.
    void box(int x, int y, int w, int h, Rgba inside, Rgba edge) {
        fill(x, y, w, h, edge);
        fill(x + 1, y + 1, w - 2, h - 2, inside);
    }

    // A border only, `width` pixels thick; the middle stays transparent.
    void frame(int x, int y, int w, int h, int width, Rgba edge) {
        fill(x, y, w, width, edge);
        fill(x, y + h - width, w, width, edge);
        fill(x, y, width, h, edge);
        fill(x + w - width, y, width, h, edge);
    }

    // A triangle pointing down (dir 0), left (1) or right (2) in a w x h box.
    void arrow(int x, int y, int w, int h, int dir, Rgba c) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                bool in = dir == 0 ? std::abs(2 * i - w) <= (h - j) * w / h
                        : dir == 1 ? std::abs(2 * j - h) <= i * h / w
                                   : std::abs(2 * j - h) <= (w - i) * h / w;
                if (in) put(x + i, y + j, c);
            }
    }

    std::vector<uint8_t> take() { return std::move(px_); }

private:
    std::vector<uint8_t> px_;
};

void wait_cursor(Canvas& c) {
    for (int i = 0; i < 8; ++i) {
        uint8_t v = uint8_t(120 + 135 * (i < 4 ? i : 7 - i) / 3);
        c.arrow(i * 20 + 4, 6, 12, 10, 0, Rgba{v, v, 255, 255});
    }
}

void name_box(Canvas& c) {
    c.box(0, 24, 40, 28, kFill, kEdge);
    c.fill(10, 25, 30, 26, kFill);  // the right end's and the middle's inside
    c.fill(10, 50, 30, 1, kEdge);
    c.fill(10, 24, 30, 1, kEdge);
    c.fill(39, 24, 1, 28, kFill);  // the middle piece repeats: no edge at its right
}

void panels(Canvas& c) {
    c.box(40, 24, 40, 20, kFill, kEdge);  // drag grip
    c.fill(50, 30, 20, 2, kEdge);
    c.fill(50, 36, 20, 2, kEdge);
    c.box(80, 24, 40, 20, kFill, kEdge);  // back
    c.arrow(92, 28, 14, 12, 1, kEdge);
    c.box(120, 24, 40, 20, kEdge, kEdge);  // back, pressed
    c.arrow(132, 28, 14, 12, 1, kFill);
    c.box(160, 24, 40, 20, kFill, kEdge);  // forward
    c.arrow(174, 28, 14, 12, 2, kEdge);
    c.box(200, 24, 40, 20, kEdge, kEdge);  // forward, pressed
    c.arrow(214, 28, 14, 12, 2, kFill);
}

}  // namespace

std::vector<uint8_t> template_system_image() {
    Canvas c;
    wait_cursor(c);
    name_box(c);
    panels(c);
    c.box(0, 60, 33, 32, kBarFill, kBarEdge);
    c.box(0, 100, 33, 32, kLitFill, kLitEdge);
    c.frame(0, 372, 540, 108, 3, kEdge);
    return c.take();
}

}  // namespace q::tool
