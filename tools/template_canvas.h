// A small RGBA canvas for the pictures `qtool new` draws: rectangles, boxes,
// frames, triangles, discs and gradients, rows top-down.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace q::tool {

struct Rgba {
    uint8_t r, g, b, a;
};

class Canvas {
public:
    Canvas(int width, int height) : w_(width), h_(height), px_(size_t(width) * size_t(height) * 4, 0) {}

    int width() const { return w_; }
    int height() const { return h_; }

    void put(int x, int y, Rgba c) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        uint8_t* p = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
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

    // A border only, `width` pixels thick; the middle stays as it was.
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

    // A filled ellipse around (cx, cy) with radii rx, ry.
    void ellipse(int cx, int cy, int rx, int ry, Rgba c) {
        for (int j = -ry; j <= ry; ++j)
            for (int i = -rx; i <= rx; ++i)
                if (int64_t(i) * i * ry * ry + int64_t(j) * j * rx * rx <= int64_t(rx) * rx * ry * ry)
                    put(cx + i, cy + j, c);
    }

    // Rows from `top` to `bottom` colour, blended row by row, over the whole width.
    void gradient(Rgba top, Rgba bottom) {
        for (int y = 0; y < h_; ++y) {
            auto mix = [&](uint8_t a, uint8_t b) { return uint8_t(a + (int(b) - int(a)) * y / (h_ > 1 ? h_ - 1 : 1)); };
            fill(0, y, w_, 1, Rgba{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), 255});
        }
    }

    const std::vector<uint8_t>& pixels() const { return px_; }
    std::vector<uint8_t> take() { return std::move(px_); }

private:
    int w_, h_;
    std::vector<uint8_t> px_;
};

}  // namespace q::tool
