// The starter game's pictures, drawn with plain shapes: the title, two
// backgrounds, a character, the save and load screens with their slot frames,
// the date digits, the wipe mask and the animated cursor's frames.
#include <cmath>

#include "tools/game_template.h"
#include "tools/template_canvas.h"

namespace q::tool {
namespace {

constexpr Rgba kInk{0xE8, 0xEC, 0xFF, 0xFF};
constexpr Rgba kFrameEdge{0x80, 0x90, 0xC0, 0xFF};
constexpr Rgba kFrameInside{0x0A, 0x10, 0x20, 0xFF};

TemplatePicture picture(const char* name, Canvas& c) { return {name, c.width(), c.height(), c.take()}; }

TemplatePicture title() {
    Canvas c(640, 480);
    c.gradient(Rgba{0x00, 0x00, 0x18, 255}, Rgba{0x30, 0x40, 0x80, 255});
    for (int i = 0; i < 60; ++i) c.fill((i * 97) % 640, (i * 53) % 300, 2, 2, Rgba{255, 255, 240, 255});
    c.ellipse(120, 90, 34, 34, Rgba{0xF0, 0xF0, 0xD0, 255});
    c.ellipse(320, 560, 460, 180, Rgba{0x20, 0x30, 0x50, 255});
    return picture("TITLE", c);
}

TemplatePicture room() {
    Canvas c(640, 480);
    c.fill(0, 0, 640, 360, Rgba{0x80, 0x60, 0x48, 255});
    c.fill(0, 360, 640, 120, Rgba{0xA0, 0x80, 0x60, 255});
    c.fill(360, 60, 220, 190, Rgba{0xC0, 0xE0, 0xF8, 255});
    c.frame(356, 56, 228, 198, 8, Rgba{0x50, 0x30, 0x20, 255});
    c.fill(466, 60, 8, 190, Rgba{0x50, 0x30, 0x20, 255});
    return picture("BG_ROOM", c);
}

TemplatePicture park() {
    Canvas c(640, 480);
    c.gradient(Rgba{0x30, 0x60, 0xB0, 255}, Rgba{0xB0, 0xD8, 0xF8, 255});
    c.ellipse(520, 90, 45, 45, Rgba{0xF8, 0xF0, 0xA0, 255});
    c.fill(0, 340, 640, 140, Rgba{0x3A, 0x8A, 0x3A, 255});
    for (int x : {90, 250, 560}) {
        c.fill(x - 10, 240, 20, 110, Rgba{0x60, 0x40, 0x20, 255});
        c.ellipse(x, 220, 60, 70, Rgba{0x2F, 0x7A, 0x30, 255});
    }
    return picture("BG_PARK", c);
}

// A figure with soft edges: transparent around it.
TemplatePicture guide() {
    Canvas c(200, 360);
    c.ellipse(100, 70, 50, 58, Rgba{0xF0, 0xC8, 0xB0, 255});
    c.ellipse(80, 60, 6, 8, Rgba{0x30, 0x20, 0x20, 255});
    c.ellipse(120, 60, 6, 8, Rgba{0x30, 0x20, 0x20, 255});
    c.fill(30, 140, 140, 220, Rgba{0x40, 0x60, 0xC0, 255});
    c.ellipse(100, 150, 70, 24, Rgba{0x40, 0x60, 0xC0, 255});
    return picture("CHR_GUIDE", c);
}

// The slot frames sit at (80, 88), (400, 88), (80, 268) and (400, 268), each
// 160x120 for a thumbnail; the date "MM/DD HH:MM" goes 124 pixels below a
// frame's top, its digits at +16, +28, +52, +64, +100, +112, +136, +148 and
// the separators drawn here between them. 戻る is the box at 500-620, 416-456.
TemplatePicture slot_screen(const char* name, bool save) {
    Canvas c(640, 480);
    c.gradient(save ? Rgba{0x10, 0x18, 0x30, 255} : Rgba{0x10, 0x28, 0x20, 255},
               save ? Rgba{0x28, 0x38, 0x60, 255} : Rgba{0x20, 0x50, 0x40, 255});
    // The heading: an arrow into a tray (save) or out of it (load).
    c.fill(40, 52, 40, 6, kInk);
    c.fill(56, 20, 8, 24, kInk);
    c.arrow(48, save ? 36 : 14, 24, 14, 0, kInk);
    for (int slot = 0; slot < 4; ++slot) {
        const int x = 80 + (slot % 2) * 320, y = 88 + (slot / 2) * 180;
        c.fill(x - 3, y - 3, 166, 126, kFrameEdge);
        c.fill(x, y, 160, 120, kFrameInside);
        for (int i = 0; i < 12; ++i) c.fill(x + 44 + i / 2, y + 124 + 14 - i, 1, 1, kInk);  // '/'
        c.fill(x + 127, y + 128, 2, 2, kInk);  // ':'
        c.fill(x + 127, y + 134, 2, 2, kInk);
    }
    c.box(500, 416, 120, 40, Rgba{0x20, 0x30, 0x60, 255}, kFrameEdge);
    c.arrow(548, 424, 24, 24, 1, kInk);
    return picture(name, c);
}

// A digit of seven segments in a 12x16 cell.
TemplatePicture digit(int d) {
    static constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    Canvas c(12, 16);
    const uint8_t s = kSegments[d];
    if (s & 0x01) c.fill(3, 1, 6, 2, kInk);    // top
    if (s & 0x02) c.fill(8, 2, 2, 6, kInk);    // top right
    if (s & 0x04) c.fill(8, 8, 2, 6, kInk);    // bottom right
    if (s & 0x08) c.fill(3, 13, 6, 2, kInk);   // bottom
    if (s & 0x10) c.fill(2, 8, 2, 6, kInk);    // bottom left
    if (s & 0x20) c.fill(2, 2, 2, 6, kInk);    // top left
    if (s & 0x40) c.fill(3, 7, 6, 2, kInk);    // middle
    static const char* const kNames[10] = {"DG0", "DG1", "DG2", "DG3", "DG4", "DG5", "DG6", "DG7", "DG8", "DG9"};
    return picture(kNames[d], c);
}

}  // namespace

std::vector<TemplatePicture> template_pictures() {
    std::vector<TemplatePicture> out;
    out.push_back(title());
    out.push_back(room());
    out.push_back(park());
    out.push_back(guide());
    out.push_back(slot_screen("SYS_SAVE", true));
    out.push_back(slot_screen("SYS_LOAD", false));
    for (int d = 0; d < 10; ++d) out.push_back(digit(d));
    return out;
}

// White at the left to black at the right, slightly slanted: where a mask is
// high the picture changes first, so the wipe runs from left to right.
TemplatePicture template_wipe_mask() {
    Canvas c(640, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const uint8_t v = uint8_t(255 - std::lround((x * 0.85 + y * 0.15 * 640 / 480) * 255.0 / 640));
            c.put(x, y, Rgba{v, v, v, 255});
        }
    return picture("WIPE", c);
}

// Four frames of an arrow pointer whose colour pulses; the tip is at 0,0.
std::vector<TemplatePicture> template_cursor_frames() {
    std::vector<TemplatePicture> out;
    static const char* const kNames[4] = {"frame0", "frame1", "frame2", "frame3"};
    for (int f = 0; f < 4; ++f) {
        Canvas c(32, 32);
        const uint8_t v = uint8_t(160 + 30 * f);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x <= y * 2 / 3; ++x) c.put(x, y, x == 0 || x == y * 2 / 3 || y == 19 ? Rgba{0, 0, 0, 255} : Rgba{v, v, 255, 255});
        c.fill(5, 18, 4, 10, Rgba{0, 0, 0, 255});
        c.fill(6, 18, 2, 9, Rgba{v, v, 255, 255});
        out.push_back(picture(kNames[f], c));
    }
    return out;
}

}  // namespace q::tool
