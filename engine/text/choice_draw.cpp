/*
 * Composes a choice menu into two stacked images, one per bar style, and draws item rows from them
 * onto the frame. build_choice_menu measures both bars, rasterises the item texts into one shared
 * coverage plane, then has fill_image blend that plane over bar A for the plain image and bar B
 * for the lit one. The built flag links the stages: the rectangles are empty and draw_choice_item
 * draws nothing until a build with bar pieces sets it. Images and frame store their rows
 * bottom-up, while screen positions count from the top.
 */
#include "engine/text/choice_draw.h"

#include <algorithm>
#include <cstring>

#include "common/sjis.h"
#include "engine/graphics/blend.h"
#include "engine/resources/layout_block.h"
#include "engine/engine.h"

namespace q {
namespace {

constexpr int kPlainBarHeight = 32;
constexpr int kPlainBarGap = 8;
constexpr int kPlainPieceWidth = 16;

struct BarShape {
    const std::array<Piece, 3>* pieces = nullptr;
    int32_t width = 0;       // left + n x middle + right
    int32_t height = 0;
    int32_t band_top = 0, band_height = 0;  // within the bar
    int32_t margin_left = 0;  // where the text starts
    int32_t text_top = 0;     // bottom - baseline - S
};

// Turns the configured edges into offsets inside one bar, so the same shape serves each row: a
// band_top of 206 under a top of 200 becomes 6.
BarShape bar_shape(const Engine& eng, unsigned offset, const std::array<Piece, 3>& pieces, int n) {
    const BarLayout b = layout_bar(eng.res.config, offset);
    BarShape s;
    s.pieces = &pieces;
    s.width = pieces[0].width + n * pieces[1].width + pieces[2].width;
    s.height = pieces[0].height;
    s.band_top = int32_t(b.band_top) - int32_t(b.top);
    s.band_height = int32_t(b.band_bottom) - int32_t(b.band_top);
    s.margin_left = int32_t(b.left_piece_right) - int32_t(b.ref_left);
    s.text_top = int32_t(b.bottom) - int32_t(b.baseline) - eng.text.geo.glyph;
    return s;
}

bool bars_present(const SystemImage& si) { return si.bar_a[0].height > 0 && si.bar_b[0].height > 0; }

// The bar's pixel at column x of row y (bottom-up within the bar), or transparent.
uint32_t bar_pixel(const BarShape& s, int n, int32_t x, int32_t y) {
    const auto& p = *s.pieces;
    const int32_t mid = n * p[1].width;
    const Piece* piece;
    int32_t px;
    if (x < p[0].width) {
        piece = &p[0];
        px = x;
    } else if (x < p[0].width + mid) {
        piece = &p[1];
        // The middle piece repeats: with a left piece 10 wide and a middle 16 wide, x = 30 reads
        // middle column 20 % 16 = 4.
        px = (x - p[0].width) % std::max(p[1].width, 1);
    } else {
        piece = &p[2];
        px = x - p[0].width - mid;
    }
    if (px < 0 || px >= piece->width || y < 0 || y >= piece->height) return 0;
    return piece->pixels[size_t(y) * size_t(piece->width) + size_t(px)];
}

// Rasterises item i's text into the choice plane at its row.
void rasterise_item(Engine& eng, int i, const BarShape& s, int32_t pitch) {
    ChoiceImages& img = eng.text.choice;
    const auto& item = eng.script.flow.choice.items[size_t(i)];
    const uint8_t* text = reinterpret_cast<const uint8_t*>(item.data());
    const size_t n = strnlen(item.data(), item.size());
    const int32_t column = eng.text.geo.glyph / 2;
    int32_t x = s.margin_left;
    const int32_t top = i * pitch + s.text_top;
    for (size_t k = 0; k < n;) {
        // A lead byte without a valid trail byte falls to the half-width branch, so k still
        // advances.
        if (sjis_is_lead(text[k]) && k + 1 < n && sjis_is_trail(text[k + 1])) {
            // 0x8140 is the Shift-JIS full-width space: it only moves x on.
            if (!(text[k] == 0x81 && text[k + 1] == 0x40)) {
                rasterise_full_width(eng.glyphs, text[k], text[k + 1]);
                write_glyph(eng.glyphs, GlyphWidth::Full, img.plane, x, top);
            }
            x += 2 * column;
            k += 2;
        } else {
            if (text[k] != ' ') {
                rasterise_half_width(eng.glyphs, text[k]);
                write_glyph(eng.glyphs, GlyphWidth::Half, img.plane, x, top);
            }
            x += column;
            ++k;
        }
    }
}

// Fills one image from a bar with the item texts blended in.
void fill_image(Engine& eng, const BarShape& s, int n, std::vector<uint32_t>& image) {
    ChoiceImages& img = eng.text.choice;
    const ChoiceMenu& menu = eng.script.flow.choice;
    const uint32_t colour = eng.text.msg.base_colour & 0xFFFFFFu;
    for (int32_t row = 0; row < img.height; ++row) {  // bottom-up
        const int32_t from_top = img.height - 1 - row;
        const int32_t item = from_top / img.pitch;
        // With pitch 40 and 3 items, row 0 is 119 rows from the top, so it is in item 2; in a
        // 40-row bar in_bar is 39 - 39 = 0, the bottom row. A shorter bar gives negative rows at
        // the foot of the pitch, which bar_pixel makes transparent.
        const int32_t in_bar = s.height - 1 - (from_top - item * img.pitch);
        uint32_t* out = image.data() + size_t(row) * size_t(img.width);
        const uint8_t* cov = img.plane.bytes.data() + size_t(row) * size_t(img.width);
        for (int32_t x = 0; x < img.width; ++x) {
            uint32_t p = item < int32_t(menu.count) && x < s.width ? bar_pixel(s, n, x, in_bar) : 0;
            const uint32_t c = cov[x];
            if (c) {
                const uint32_t rgb = c == 255 ? colour : (blend(p, colour, c) & 0xFFFFFFu);
                // Taking the larger alpha keeps text visible where the bar is transparent and
                // never thins the bar.
                p = (std::max(p >> 24, c) << 24) | rgb;
            }
            out[x] = p;
        }
    }
}

void plain_layout(const ChoiceMenu& menu, ChoiceScreen& screen) {
    const int width = std::min(kScreenWidth, (int(menu.width) + 2) * kPlainPieceWidth);
    screen.left = (kScreenWidth - width) / 2;
    screen.right = screen.left + width;
    // Gaps lie only between bars: 3 items take 3 * 32 + 2 * 8 = 112 rows, with tops 40 rows apart.
    const int total = int(menu.count) * kPlainBarHeight + std::max(0, int(menu.count) - 1) * kPlainBarGap;
    const int top = std::max(0, (kScreenHeight - total) / 2);
    for (int i = 0; i < int(menu.count); ++i) {
        screen.bands[size_t(i)].top = top + i * (kPlainBarHeight + kPlainBarGap);
        screen.bands[size_t(i)].bottom = screen.bands[size_t(i)].top + kPlainBarHeight;
    }
}

}  // namespace

void build_choice_menu(Engine& eng) {
    const ChoiceMenu& menu = eng.script.flow.choice;
    ChoiceImages& img = eng.text.choice;
    ChoiceScreen& screen = eng.text.choice_screen;
    const SystemImage& si = eng.gfx.system_image;
    // Cleared first so that the plain layout's early return leaves no old image to be drawn.
    img.built = false;
    if (!bars_present(si)) {
        plain_layout(menu, screen);
        return;
    }
    const int n = menu.width;
    const BarShape a = bar_shape(eng, kLayoutBarA, si.bar_a, n), b = bar_shape(eng, kLayoutBarB, si.bar_b, n);
    // Bar A alone sets the row spacing, text position and hover bands, so none of them shifts when
    // the highlight moves.
    img.pitch = std::max(a.height, 1);
    img.width = std::min(std::max(a.width, b.width), kScreenWidth);
    img.height = img.pitch * int32_t(menu.count);
    img.left = (kScreenWidth - img.width) / 2;
    img.top = (kScreenHeight - img.height) / 2;
    const size_t pixels = size_t(img.width) * size_t(img.height);
    // The buffers only grow; rows are addressed by img.width, so a spare tail left by a larger
    // menu is not read.
    if (img.plain.size() < pixels) img.plain.resize(pixels);
    if (img.lit.size() < pixels) img.lit.resize(pixels);
    img.plane.resize(img.width, img.height);
    for (int i = 0; i < int(menu.count); ++i) rasterise_item(eng, i, a, img.pitch);
    fill_image(eng, a, n, img.plain);
    fill_image(eng, b, n, img.lit);
    const WindowPlace& p = eng.text.place;
    // The window offset is fixed into the edges and bands here, while img.left and img.top leave
    // it out; the rectangle functions add the current offset when called.
    screen.left = img.left + p.dx;
    screen.right = screen.left + a.width;
    for (int i = 0; i < int(menu.count); ++i) {
        screen.bands[size_t(i)].top = img.top + p.dy + i * img.pitch + a.band_top;
        screen.bands[size_t(i)].bottom = screen.bands[size_t(i)].top + a.band_height;
    }
    img.built = true;
}

ScreenRect choice_menu_rect(const Engine& eng) {
    const ChoiceImages& img = eng.text.choice;
    if (!img.built) return {};
    return ScreenRect{img.left + eng.text.place.dx, img.top + eng.text.place.dy, img.width, img.height};
}

ScreenRect choice_item_rect(const Engine& eng, int item) {
    const ChoiceImages& img = eng.text.choice;
    if (!img.built || item < 0 || item >= int(eng.script.flow.choice.count)) return {};
    return ScreenRect{img.left + eng.text.place.dx, img.top + eng.text.place.dy + item * img.pitch, img.width,
                      img.pitch};
}

void draw_choice_item(Engine& eng, int item, bool highlighted) {
    const ChoiceImages& img = eng.text.choice;
    const ScreenRect r = choice_item_rect(eng, item);
    if (r.empty() || eng.gfx.frame.size() < size_t(kScreenPixels)) return;
    const std::vector<uint32_t>& image = highlighted ? img.lit : img.plain;
    for (int32_t k = 0; k < r.h; ++k) {
        const int32_t y = r.y + k;
        if (y < 0 || y >= kScreenHeight) continue;
        // For a 120-row image with pitch 40, the top row of item 1 is image row 120 - 1 - 40 = 79.
        const int32_t image_row = img.height - 1 - (item * img.pitch + k);
        const uint32_t* src = image.data() + size_t(image_row) * size_t(img.width);
        uint32_t* dst = eng.gfx.frame.data() + size_t(kScreenHeight - 1 - y) * kScreenWidth;
        const int32_t x0 = std::max(r.x, 0), x1 = std::min(r.x + r.w, kScreenWidth);
        if (x1 > x0) eng.gfx.ops.plain_alpha(dst + x0, src + (x0 - r.x), x1 - x0);
    }
}

void release_choice_images(ChoiceImages& images) {
    if (images.built) return;
    // Swapping with an empty vector gives up the capacity too, which clear() would keep.
    std::vector<uint32_t>().swap(images.plain);
    std::vector<uint32_t>().swap(images.lit);
}

}  // namespace q
