// The message window's pixels: the background blend, glyph coverage, the
// redraw of text over the saved background, the backlog's shading, erasing,
// and the choice menu's rows and highlight rectangles.
#include <vector>

#include "engine/graphics/blend.h"
#include "engine/graphics/row_ops.h"
#include "engine/resources/game_config.h"
#include "engine/script/choice.h"
#include "engine/text/backlog.h"
#include "engine/text/choice_draw.h"
#include "engine/text/message_draw.h"
#include "engine/text/message_render.h"
#include "engine/text/message_advance.h"
#include "engine/text/message_switches.h"
#include "engine/text/message_text.h"
#include "engine/text/message_wait.h"
#include "text/text_fixture.h"

namespace q {
namespace {

using test::solid_piece;
using test::TextEngine;
using test::TextScript;

// Checks exact pixel values in a 640 x 480 frame. The first tests call the two blend helpers
// directly on a frame of one value, so each expected channel can be worked out by hand. The
// fixture tests put text or a choice menu into a TextEngine, copy the scene snapshot into the
// frame and call the renderer themselves. A composed render draws the window onto a fresh scene;
// the later uncomposed renders must update that same frame, so the order of compose, render and
// state change matters in each test.
uint32_t channel(uint32_t p, int k) { return (p >> (8 * k)) & 0xFFu; }

// A frame of one pixel value everywhere.
std::vector<uint32_t> frame_of(uint32_t p) { return std::vector<uint32_t>(size_t(kScreenPixels), p); }

// Rows are stored bottom up, while x and y count from the top left: (10, 20) is element 459 x 640
// + 10 = 293770. Coordinates are not checked, so callers must stay within 640 x 480.
uint32_t at(const std::vector<uint32_t>& f, int x, int y) { return f[size_t(479 - y) * 640 + size_t(x)]; }

TEST(MessageDraw, BackgroundBlendsByTheOpacity) {
    // Blue, green, red of the frame 128, 96, 64 and of the colour 48, 32, 16:
    // each channel is d - d x a / 256 + c x a / 256, the colour itself at 255.
    const uint32_t d = 0xFF406080u, colour = 0x00102030u;
    // The alpha is opacity x 255 / 100 rounded down, held at 255 above 100: 50 gives 127 and 99
    // gives 252. The two products are rounded down separately before they are combined. Blue at
    // alpha 127 is 128 - 63 + 23 = 88; a single division of the combined sum could come out one
    // off.
    struct Case {
        uint8_t opacity;
        uint32_t alpha;
        uint32_t blue, green, red;
    } cases[] = {{0, 0, 128, 96, 64},    {50, 127, 88, 64, 40},  {99, 252, 49, 33, 16},
                 {100, 255, 48, 32, 16}, {120, 255, 48, 32, 16}};
    for (const Case& c : cases) {
        const uint32_t a = background_alpha(c.opacity);
        ASSERT_EQ(a, c.alpha) << "opacity " << int(c.opacity);
        std::vector<uint32_t> f = frame_of(d);
        // The row of plain colour is a full frame line wide, though the rectangle uses only 30
        // pixels of it.
        std::vector<uint32_t> row(640, colour);
        // The rectangle is x, y, width, height, so it covers x 10 to 39 and y 20 to 24. The probes
        // at x 9, x 40 and y 25 are the first pixels beyond its left, right and bottom edges.
        blend_background(best_row_ops(), f.data(), ScreenRect{10, 20, 30, 5}, a, colour, row.data());
        const uint32_t p = at(f, 10, 20);
        EXPECT_EQ(channel(p, 0), c.blue) << "opacity " << int(c.opacity);
        EXPECT_EQ(channel(p, 1), c.green) << "opacity " << int(c.opacity);
        EXPECT_EQ(channel(p, 2), c.red) << "opacity " << int(c.opacity);
        EXPECT_EQ(at(f, 9, 20), d) << "outside the rectangle";
        EXPECT_EQ(at(f, 40, 20), d);
        EXPECT_EQ(at(f, 10, 25), d);
    }
}

TEST(MessageDraw, GlyphCoverageBlendsTheCellColour) {
    GlyphPlane plane;
    plane.resize(5, 1);
    // Blue, green, red of the frame 96, 64, 32 and of the colour 16, 160, 240:
    // each channel is d + c x v / 256 - d x v / 256, the colour itself at 255.
    struct Level {
        // Both products are rounded down on their own. For coverage 63, blue is 96 + 3 - 23 = 76
        // and red is 32 + 59 - 7 = 84.
        uint8_t coverage;
        uint32_t blue, green, red;
    } levels[5] = {{0, 96, 64, 32}, {63, 76, 88, 84}, {127, 56, 112, 136}, {191, 36, 136, 188}, {255, 16, 160, 240}};
    for (int x = 0; x < 5; ++x) plane.bytes[size_t(x)] = levels[x].coverage;
    const uint32_t d = 0xFF204060u, colour = 0x00F0A010u;
    std::vector<uint32_t> f = frame_of(d);
    // Copies the plane's single row of 5 pixels to (100, 100), so coverage level x lands on frame
    // pixel 100 + x.
    blend_coverage(f.data(), plane, 0, 0, 5, 1, 100, 100, colour);
    for (int x = 0; x < 5; ++x) {
        const Level& v = levels[x];
        const uint32_t p = at(f, 100 + x, 100);
        EXPECT_EQ(channel(p, 0), v.blue) << "coverage " << int(v.coverage);
        EXPECT_EQ(channel(p, 1), v.green) << "coverage " << int(v.coverage);
        EXPECT_EQ(channel(p, 2), v.red) << "coverage " << int(v.coverage);
    }
}

// A scene snapshot with a pattern and the window's frame piece; the text
// commands' work is called directly and the renderer run by hand.
struct Drawn : ::testing::Test {
    TextEngine t;
    void SetUp() override {
        SystemImage& si = t.eng->gfx.system_image;
        si.frame1_present = true;
        si.frame[0] = solid_piece(540, 108, 0x80FFFFFFu);
        // Horizontal neighbours differ by 7 and vertical ones by 3, so a background restored from
        // the wrong place shows up in a comparison. The largest sum is 639 x 7 + 479 x 3 = 5910,
        // which never reaches the top byte, so the pixels stay opaque.
        for (size_t y = 0; y < 480; ++y)
            for (size_t x = 0; x < 640; ++x) t.eng->gfx.snapshot[y * 640 + x] = 0xFF000000u | uint32_t(x * 7 + y * 3);
        t.eng->gfx.snapshot_valid = true;
        // No ticks run in these tests, so this is the clock the reveal counts from until a test
        // moves it.
        t.eng->game.tick_time = 1000;
    }
    // The bytes go in as plain Shift-JIS, not scrambled, because the script interpreter is
    // bypassed.
    void show(const char* utf8) {
        const std::string text = test::sjis(utf8);
        show_message_text(*t.eng, reinterpret_cast<const uint8_t*>(text.data()), text.size(), AfterName::No);
    }
    // Ends the page as a click would: the wait is opened first, then the advance closes it and
    // pushes the page to the backlog.
    void wait_and_advance() {
        begin_message_wait(*t.eng, false, WaitKind::Click, 0);
        advance_message(*t.eng);
    }
    // The frame composed: the scene as the snapshot holds it.
    void compose() { t.eng->gfx.frame = t.eng->gfx.snapshot; }
    std::vector<uint32_t>& frame() { return t.eng->gfx.frame; }
    MessagePresent render(bool composed) { return render_message_layer(*t.eng, composed); }
    // The frame drawn from scratch on a composed scene.
    std::vector<uint32_t> from_scratch() {
        // The incremental frame is put back afterwards, so the next uncomposed render builds on
        // its own earlier output and an error in it can't be hidden by the fresh drawing. The tick
        // time is not moved, so the extra render reveals no further character.
        const std::vector<uint32_t> kept = frame();
        compose();
        invalidate_message_window(t.eng->text);
        render(true);
        std::vector<uint32_t> fresh = frame();
        frame() = kept;
        return fresh;
    }
};

TEST_F(Drawn, TextOnlyFramesMatchAFullRedrawAndTouchNothingElse) {
    t.settings().text_speed = 20;
    show("あいうえお");
    compose();
    render(true);
    // At speed 20 a character is due once more than 20 ms passed, so steps of 21 ms reveal exactly
    // one each. Five steps, up to 105 ms, finish the five characters.
    for (uint32_t ms = 21; ms <= 105; ms += 21) {
        t.eng->game.tick_time = 1000 + ms;
        // Revealed counts cells, and a full-width character takes two, hence the + 2 below.
        const uint32_t before = t.msg().page.revealed;
        render(false);  // reveals one more character over the saved background
        ASSERT_EQ(t.msg().page.revealed, before + 2) << "at +" << ms;
        ASSERT_EQ(frame(), from_scratch()) << "at +" << ms;
    }
    EXPECT_TRUE(t.all_revealed());
    const ScreenRect area = t.eng->text.render.window_rect;
    int changed_outside = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            // The rectangle's right and bottom edges are exclusive. Differences are counted rather
            // than asserted one by one, so a failure gives one message and not thousands.
            const bool inside = x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
            if (!inside && at(frame(), x, y) != at(t.eng->gfx.snapshot, x, y)) ++changed_outside;
        }
    EXPECT_EQ(changed_outside, 0);
}

TEST_F(Drawn, TheBacklogShadesItsColours) {
    show("あ");
    wait_and_advance();
    show("い");
    begin_message_wait(*t.eng, false, WaitKind::Click, 0);
    // Steps back to the page pushed by the advance, since the second page is still the current
    // one.
    ASSERT_TRUE(backlog_step_back(*t.eng));
    compose();
    render(true);
    // The first cell is a solid glyph in white: 255 x 204 / 256 = 203 per channel.
    const uint32_t p = at(frame(), 75, 385);
    EXPECT_EQ(channel(p, 0), 203u);
    EXPECT_EQ(channel(p, 1), 203u);
    EXPECT_EQ(channel(p, 2), 203u);
    leave_backlog(*t.eng);
    // The scene is not composed again, so the renderer itself has to replace the shaded glyph with
    // the unshaded one.
    render(false);
    EXPECT_EQ(at(frame(), 75, 385) & 0xFFFFFFu, 0xFFFFFFu);
}

TEST_F(Drawn, ErasedTextIsRestoredFromTheSnapshot) {
    TextScript s;
    s.cmd(0x38);
    t.load_main(s.bytes(), 2);
    set_erase_on_command(*t.eng, true);
    show("あ");
    compose();
    render(true);
    // Makes sure that something was drawn; otherwise the comparison at the end would pass without
    // any erasing.
    ASSERT_NE(frame(), t.eng->gfx.snapshot);
    wait_and_advance();
    // Stands in for the script fetching its next command, which is when a pending erase takes
    // place.
    erase_on_fetch(*t.eng, 0x38);  // the next command is above 0x04
    ASSERT_FALSE(t.msg().text_shown);
    render(false);
    EXPECT_EQ(frame(), t.eng->gfx.snapshot);
}

TEST_F(Drawn, TheNameBoxGoesWithTheClosedSpeech) {
    SystemImage& si = t.eng->gfx.system_image;
    si.frame[1] = solid_piece(10, 28, 0xFF00FF00u);  // the name box's left end, middle and right end
    si.frame[2] = solid_piece(10, 28, 0xFF00FF00u);
    si.frame[3] = solid_piece(20, 28, 0xFF00FF00u);
    const std::string name = test::sjis("ハル");
    show_speaker_name(t.eng->text, t.eng->glyphs, t.eng->res.config,
                      text_sources(t.eng->res.config, t.eng->script.variables.data(), t.eng->script.variables.size()),
                      reinterpret_cast<const uint8_t*>(name.data()), name.size());
    show("「うん」");
    compose();
    render(true);
    // The layout puts the box at (60, 328), so this point lies in its 10-pixel left end. The piece
    // is opaque, so its exact value shows.
    ASSERT_EQ(at(frame(), 62, 330), 0xFF00FF00u);
    wait_and_advance();
    // The previous text ended with a closing bracket, so this page drops the name, and the box has
    // to go although no command removed it.
    show("地の文。");
    ASSERT_FALSE(t.msg().page.name_shown);
    render(false);
    EXPECT_EQ(at(frame(), 62, 330), at(t.eng->gfx.snapshot, 62, 330)) << "no empty name box is left";
    EXPECT_EQ(at(frame(), 80, 340), at(t.eng->gfx.snapshot, 80, 340));
}

TEST_F(Drawn, WithoutAValidSnapshotAFullRedrawIsAskedFor) {
    t.settings().text_speed = 20;
    show("あいう");
    compose();
    render(true);
    t.eng->gfx.snapshot_valid = false;
    // Cleared beforehand, so only the render below can have set it. With the window invalidated
    // and no valid snapshot there is no background to draw on, so the frame must stay as it was
    // until the scene is composed again.
    t.eng->gfx.full_redraw = false;
    invalidate_message_window(t.eng->text);
    const std::vector<uint32_t> before = frame();
    const MessagePresent p = render(false);
    EXPECT_FALSE(p.whole);
    EXPECT_TRUE(t.eng->gfx.full_redraw);
    EXPECT_EQ(frame(), before);
}

struct ChoiceDrawn : Drawn {
    void SetUp() override {
        Drawn::SetUp();
        GameConfig& c = t.eng->res.config;
        // Bar A and bar B: a 16-pixel end piece each side of a 1-pixel middle, 32 rows.
        test::set_layout(c, kLayoutBarA, {0, 16, 16, 17, 17, 33, 60, 92, 0, 33, 60, 92, 66});
        // The first three pairs are the pieces' left and right edges, 0-16, 16-17 and 17-33, and
        // the next pair the rows 100 to 132. They agree with the sizes of the solid pieces below.
        test::set_layout(c, kLayoutBarB, {0, 16, 16, 17, 17, 33, 100, 132, 0, 33, 100, 132, 106});
        SystemImage& si = t.eng->gfx.system_image;
        // Blue is the lowest byte, so bar A is plain blue and bar B plain red, and one pixel tells
        // which bar a row was built from.
        si.bar_a = {solid_piece(16, 32, 0xFF0000FFu), solid_piece(1, 32, 0xFF0000FFu), solid_piece(16, 32, 0xFF0000FFu)};
        si.bar_b = {solid_piece(16, 32, 0xFFFF0000u), solid_piece(1, 32, 0xFFFF0000u), solid_piece(16, 32, 0xFFFF0000u)};
    }
    ChoiceMenu& menu() { return t.eng->script.flow.choice; }
    void open(int items) {
        TextScript s;
        // The byte after the item count is how often the 1-pixel middle is repeated, which gives a
        // row of 16 + 100 + 16 pixels.
        s.op(0x10).u16(20).op(0x28).u8(uint8_t(items)).u8(100);
        for (int i = 0; i < items; ++i) s.str("item");
        s.hold();
        t.begin(s);
        t.run_for(5);
    }
};

TEST_F(ChoiceDrawn, RowsAreBuiltFromTheBarsCentredWithTheirBands) {
    open(3);
    ASSERT_TRUE(menu().open);
    // 16 + 100 x 1 + 16 = 132 wide, centred; 3 rows of 32 centred on 480.
    EXPECT_EQ(t.eng->text.choice_screen.left, (640 - 132) / 2);
    EXPECT_EQ(t.eng->text.choice_screen.right, t.eng->text.choice_screen.left + 132);
    for (int i = 0; i < 3; ++i) {
        // Three rows take 96 pixels, so the first starts at (480 - 96) / 2 = 192. Each bottom is
        // the next row's top, so a bottom is exclusive.
        EXPECT_EQ(t.eng->text.choice_screen.bands[size_t(i)].top, 192 + 32 * i) << i;
        EXPECT_EQ(t.eng->text.choice_screen.bands[size_t(i)].bottom, 224 + 32 * i) << i;
    }
    compose();
    render(true);
    // The left edge is 254, so x 256 is inside the end piece and x 253 must still show the scene.
    EXPECT_EQ(at(frame(), t.eng->text.choice_screen.left + 2, 200), 0xFF0000FFu) << "a plain row is bar A";
    EXPECT_EQ(at(frame(), t.eng->text.choice_screen.left - 1, 200), at(t.eng->gfx.snapshot, t.eng->text.choice_screen.left - 1, 200));
}

TEST_F(ChoiceDrawn, AHighlightChangeRedrawsAndPresentsOnlyTheTwoItems) {
    open(3);
    compose();
    render(true);
    const std::vector<uint32_t> before = frame();
    // The row spans x 254 to 385 and item 1 spans y 224 to 255, so the pointer is well inside it.
    t.eng->game.cursor_x = 320;
    t.eng->game.cursor_y = 240;  // item 1
    choice_hover_step(*t.eng);
    MessagePresent p = render(false);
    ASSERT_EQ(p.rects, 1) << "no item was highlighted before";
    const std::vector<uint32_t> lit1 = frame();
    EXPECT_EQ(at(frame(), t.eng->text.choice_screen.left + 2, 240), 0xFFFF0000u) << "the highlighted row is bar B";
    t.eng->game.cursor_y = 270;  // item 2
    choice_hover_step(*t.eng);
    p = render(false);
    ASSERT_FALSE(p.whole);
    // One rectangle for the item that lost the highlight and one for the item that got it, here
    // from top to bottom.
    ASSERT_EQ(p.rects, 2);
    EXPECT_EQ(p.rect[0].y, 224);
    EXPECT_EQ(p.rect[1].y, 256);
    EXPECT_EQ(at(frame(), t.eng->text.choice_screen.left + 2, 240), 0xFF0000FFu) << "item 1 is plain again";
    EXPECT_EQ(at(frame(), t.eng->text.choice_screen.left + 2, 270), 0xFFFF0000u);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            // Compared with the frame before the second move, only rows 224 to 287, the bands of
            // items 1 and 2, may differ.
            if (at(frame(), x, y) == at(lit1, x, y)) continue;
            ASSERT_TRUE(y >= 224 && y < 288) << x << "," << y;
        }
    EXPECT_EQ(at(before, 0, 0), at(frame(), 0, 0));
}

}  // namespace
}  // namespace q
