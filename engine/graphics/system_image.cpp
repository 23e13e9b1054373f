/*
 * Loads the system image and cuts it into the pieces of the message window: frames, panels, wait
 * cursor strip and two bars. load_system_image reads the file into loader 0, decodes it into slot
 * 0 and passes the slot to cut_system_image, which takes the source rectangles from the layout in
 * the game configuration. The same layout gives the box that encloses the window's parts. The
 * pieces are copies, so drawing them doesn't need the slot's pixels.
 */
#include "engine/graphics/system_image.h"
#include "engine/graphics/graphics_state.h"

#include <algorithm>
#include <initializer_list>

#include "common/game_path.h"
#include "engine/resources/layout_block.h"
#include "engine/graphics/mcg_slot.h"
#include "engine/resources/resource_state.h"

namespace q {
namespace {


// Copies a w x h piece whose row 0 is system-image row index `row` at column
// `col`; rows and columns outside the image stay 0.
void cut(const ImageSlot& img, int32_t col, int32_t row, int32_t w, int32_t h, Piece& out) {
    // A negative size gives an empty piece instead of a huge allocation.
    out.width = std::max(w, 0);
    out.height = std::max(h, 0);
    out.pixels.assign(size_t(out.width) * size_t(out.height), 0u);
    if (!img.pixels) return;
    const int64_t iw = img.width, ih = img.height;
    // The buffer's size in four-byte pixels is a second limit beside width and height, so
    // dimensions larger than the buffer can't cause a read past its end.
    const int64_t capacity = int64_t(img.buffer.capacity() / 4);
    for (int32_t y = 0; y < out.height; ++y) {
        // The sums are made in 64 bits, so a large start plus the loop index can't overflow.
        int64_t src_row = int64_t(row) + y;
        if (src_row < 0 || src_row >= ih) continue;
        for (int32_t x = 0; x < out.width; ++x) {
            int64_t src_col = int64_t(col) + x;
            int64_t at = src_row * iw + src_col;
            if (src_col < 0 || src_col >= iw || at >= capacity) continue;
            out.pixels[size_t(y) * size_t(out.width) + size_t(x)] = img.pixels[at];
        }
    }
}

void cut_rect(const ImageSlot& img, const Rect16& r, Piece& out) {
    // Layout rectangles count y downwards from the top of the screen, image rows upwards from the
    // bottom. Row 0 of the piece is therefore the rectangle's bottom edge: with a screen height of
    // 600 and no offset, bottom 580 starts at row 20. The image's own offset is taken off to get
    // from screen to image coordinates.
    cut(img, int32_t(r.left) - int32_t(img.offset_x), kScreenHeight - int32_t(r.bottom) - int32_t(img.offset_y),
        r.width(), r.height(), out);
}

// The three pieces of a bar differ in their left and right edges but share top and bottom.
void cut_bar(const ImageSlot& img, const GameConfig& c, unsigned offset, std::array<Piece, 3>& out) {
    BarLayout b = layout_bar(c, offset);
    const uint16_t lr[3][2] = {{b.left_piece_left, b.left_piece_right},
                               {b.middle_piece_left, b.middle_piece_right},
                               {b.right_piece_left, b.right_piece_right}};
    for (int i = 0; i < 3; ++i) cut_rect(img, Rect16{lr[i][0], lr[i][1], b.top, b.bottom}, out[size_t(i)]);
}

int32_t word(const GameConfig& c, unsigned offset) { return layout_word(c, offset); }

// Encloses the parts of the window at their layout positions. Sizes come from the source
// rectangles, places from separate position words, where the second coordinate lies 2 after the
// first.
WindowBox window_box(const GameConfig& c, bool frame1) {
    Rect16 f1 = layout_rect(c, kLayoutFrame1Source), f2 = layout_rect(c, kLayoutFrame2Source);
    Rect16 p5 = layout_rect(c, kLayoutPanel5Source);
    int32_t f1x = word(c, kLayoutFrame1Position), f1y = word(c, kLayoutFrame1Position + 2);
    int32_t f2x = word(c, kLayoutFrame2Position), f2y = word(c, kLayoutFrame2Position + 2);
    int32_t p5x = word(c, kLayoutPanel5Position), p5y = word(c, kLayoutPanel5Position + 2);
    int32_t ox = word(c, kLayoutWindowOrigin), oy = word(c, kLayoutWindowOrigin + 2);
    int32_t bl = word(c, kLayoutBackground), bt = word(c, kLayoutBackground + 2), bh = word(c, kLayoutBackground + 4);
    int32_t tx = word(c, kLayoutTextOrigin), ty = word(c, kLayoutTextOrigin + 2);
    int32_t al = word(c, kLayoutArea1), at = word(c, kLayoutArea1 + 2);
    int32_t aw = word(c, kLayoutArea1 + 4), ah = word(c, kLayoutArea1 + 6);
    int32_t glyph = c.text.glyph_size;

    WindowBox box;
    box.left = std::min({ox, bl, f1x, f2x, tx, al, p5x});
    box.right = std::max({bl, f1x + f1.width(), f2x + f2.width(), al + aw, p5x + p5.width()});
    box.top = std::min({bt, oy, f2y, ty, at, p5y});
    // The top edge of frame 1 counts only if the layout has that frame; its columns and lower edge
    // are included above and below in either case.
    if (frame1) box.top = std::min(box.top, f1y);
    box.bottom = std::max({bt + bh, oy + glyph + 1, f1y + f1.height(), f2y + f2.height(), at + ah, p5y + p5.height()});
    // The slide values are the room left for moving the box on the screen: a box from 20 to 620 on
    // a screen 800 wide leaves 200.
    box.slide_x = kScreenWidth - (box.right - box.left);
    box.slide_y = kScreenHeight - (box.bottom - box.top);
    return box;
}

}  // namespace

void cut_system_image(const ImageSlot& img, const GameConfig& c, SystemImage& out) {
    // An absent frame 1 is replaced by an empty piece, so none remains from an earlier load.
    out.frame1_present = frame1_present(c);
    if (out.frame1_present) cut_rect(img, layout_rect(c, kLayoutFrame1Source), out.frame[0]);
    else out.frame[0] = Piece{};
    const unsigned frames[3] = {kLayoutFrame2Source, kLayoutFrame3Source, kLayoutFrame4Source};
    // Entry 0 belongs to frame 1, so frames 2 to 4 go to entries 1 to 3.
    for (int i = 0; i < 3; ++i) cut_rect(img, layout_rect(c, frames[i]), out.frame[size_t(i + 1)]);
    const unsigned panels[5] = {kLayoutPanel5Source, kLayoutPanel6Source, kLayoutPanel7Source, kLayoutPanel8Source,
                                kLayoutPanel9Source};
    for (int i = 0; i < 5; ++i) cut_rect(img, layout_rect(c, panels[i]), out.panel[size_t(i)]);
    int32_t glyph = c.text.glyph_size;
    int32_t strip_bottom = word(c, kLayoutWaitCursorBottom);
    // The strip is eight glyphs wide and one high, starting at the screen's left edge: a glyph
    // size of 24 cuts 192 x 24 pixels.
    cut(img, -int32_t(img.offset_x), kScreenHeight - strip_bottom - int32_t(img.offset_y), 8 * glyph, glyph, out.wait_cursor);
    cut_bar(img, c, kLayoutBarA, out.bar_a);
    cut_bar(img, c, kLayoutBarB, out.bar_b);
    out.box = window_box(c, out.frame1_present);
    ++out.loads;
}

const char* const kSystemImageCaption = "ERROR - QUELON34.MCG";
const char* const kSystemImageFailureText =
    "ＱＵＥＬＯＮ３４.ＭＣＧの読み込みに失敗しました｡\n\n"
    "正しくインストールできなかったか､インストール後にファイルが壊れてしまったようです｡\n"
    "スキャンディスクなどでインストールするドライブをチェックした後､再インストールしてください｡";

// A failed read or decode returns before the cut, so the pieces of an earlier load stay as they
// were. The slot is marked not shown on both paths, because it serves as a source for cutting and
// not as a picture on the screen.
Status load_system_image(GraphicsState& g, const ResourceState& res) {
    std::string path = res.paths.base + "QUELON34.MCG";
    std::vector<uint8_t>& file = g.loaders[0].file;
    ImageSlot& slot = g.slots[0];
    // The path is added once in the returned error, so the read problem is first put into a form
    // without it.
    Status loaded = problem_without_place(read_game_file(path, file), path);
    if (loaded)
        loaded = load_mcg_into_slot(file.data(), file.size(), slot, SlotLoad::kSystemImage, &g.loaders[0].planes);
    if (!loaded) {
        slot.shown = false;
        return Error{path + ": " + loaded.message()};
    }
    cut_system_image(slot, res.config, g.system_image);
    slot.shown = false;
    return {};
}

}  // namespace q
