// The starter system image, drawn with plain rectangles and triangles. Piece
// positions are those of the layout in the starter game data description.
#include "tools/game_template.h"
#include "tools/template_canvas.h"

namespace q::tool {
namespace {

constexpr Rgba kFill{0x20, 0x30, 0x60, 0xC0};
constexpr Rgba kEdge{0xC0, 0xD8, 0xFF, 0xFF};
constexpr Rgba kBarFill{0x10, 0x20, 0x40, 0xD0};
constexpr Rgba kBarEdge{0x80, 0x90, 0xC0, 0xFF};
constexpr Rgba kLitFill{0x40, 0x60, 0xC0, 0xE0};
constexpr Rgba kLitEdge{0xE0, 0xE8, 0xFF, 0xFF};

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
    Canvas c(kTemplateImageWidth, kTemplateImageHeight);
    wait_cursor(c);
    name_box(c);
    panels(c);
    c.box(0, 60, 33, 32, kBarFill, kBarEdge);
    c.box(0, 100, 33, 32, kLitFill, kLitEdge);
    c.frame(0, 372, 540, 108, 3, kEdge);
    return c.take();
}

}  // namespace q::tool
