// Presents of the message window's parts: the whole engine on the headless
// window, which copies only what each present names. After every present the
// window must show exactly the frame buffer (what a whole present would show),
// and the tiles that changed must be the waiting cursor's cell while a page
// waits, the new characters' cells while a page is revealed, and the whole
// frame when the scene changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/shell/shutdown.h"
#include "engine/shell/startup.h"
#include "engine/text/window_layout.h"
#include "platform/frame_mirror.h"
#include "support/headless_rig.h"

namespace q {
namespace {

namespace fs = std::filesystem;
constexpr int W = kScreenWidth, H = kScreenHeight;
constexpr int TW = FrameMirror::kTileWidth, TH = FrameMirror::kTileHeight;

// Both spans are half-open, so a rectangle that ends exactly on a tile's edge does not meet the
// next tile. With r.x + r.w equal to column * TW the first comparison is already false.
bool tile_meets(int column, int band, const ScreenRect& r) {
    return column * TW < r.x + r.w && r.x < (column + 1) * TW && band * TH < r.y + r.h && r.y < (band + 1) * TH;
}

// Every tile of `changes` meets one of `allowed`; the rectangles not allowed are described.
std::string outside(const std::vector<FrameChange::Rect>& changes, const std::vector<ScreenRect>& allowed) {
    // The tile loops start from c.x / TW and c.y / TH rounded down, so a rectangle that begins
    // inside a tile is still checked from that tile on. An empty result means that no changed tile
    // lies outside.
    std::string bad;
    for (const FrameChange::Rect& c : changes)
        for (int band = c.y / TH; band * TH < c.y + c.h; ++band)
            for (int col = c.x / TW; col * TW < c.x + c.w; ++col) {
                // With an empty `allowed` this is false for each tile, so a present that should
                // change nothing reports whatever it changed. The reveal test relies on that when
                // no new cell was shown.
                bool ok = std::any_of(allowed.begin(), allowed.end(),
                                      [&](const ScreenRect& r) { return tile_meets(col, band, r); });
                if (!ok) bad += " tile(" + std::to_string(col * TW) + "," + std::to_string(band * TH) + ")";
            }
    return bad;
}

// The window shows the frame buffer, pixel for pixel.
::testing::AssertionResult shows_the_frame(const test::HeadlessRig& rig) {
    const std::vector<uint32_t> image = rig.window.image();
    const std::vector<uint32_t>& frame = rig.eng->gfx.frame;
    // The window's image has its top row first and the frame buffer its bottom row first, hence H
    // - 1 - y: image row 0 is compared with frame row H - 1.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (image[size_t(y) * W + size_t(x)] != frame[size_t(H - 1 - y) * W + size_t(x)])
                return ::testing::AssertionFailure() << "the window differs from the frame at " << x << "," << y;
    return ::testing::AssertionSuccess();
}

ScreenRect cell_rect(const Engine& eng, uint32_t index) {
    const MessageGeometry& g = eng.text.geo;
    const WindowLayout w = window_layout(eng.text, eng.res.config, eng.gfx.system_image);
    // At least 1, because the index is divided by it below.
    const uint32_t line_cells = uint32_t(std::max(g.line_cells, 1));
    return ScreenRect{w.text_x + int32_t(index % line_cells) * (g.glyph / 2),
                      w.text_y + int32_t(index / line_cells) * g.line_pitch, g.glyph, g.glyph};
}

// The place comes from the engine's own wait_cursor_position, so the allowed area follows the
// page's layout. It depends on the text state, so ask for it once the page is waiting.
ScreenRect cursor_rect(const Engine& eng) {
    int32_t x = 0, y = 0;
    wait_cursor_position(eng.text, window_layout(eng.text, eng.res.config, eng.gfx.system_image), x, y);
    return ScreenRect{x, y, eng.text.geo.glyph, eng.text.geo.glyph};
}

// Runs one scenario on the headless window, a turn at a time. A test calls start() first, then
// drives loop_ either through run_until for a stretch of time or through turn() when it has to
// look after each present.
class PartialPresent : public ::testing::Test {
protected:
    // Returns void because ASSERT_EQ can only be used in such a function. The loop is made last,
    // over an engine that is already running.
    void start(const std::string& scenario, uint8_t text_speed) {
        root_ = test::build_headless_game("partial-present", scenario, text_speed);
        rig_ = std::make_unique<test::HeadlessRig>(root_);
        ASSERT_EQ(start_engine(*rig_->eng, nullptr), StartOutcome::Running);
        loop_ = std::make_unique<DeterministicLoop>(*rig_->eng, rig_->time, rig_->game_clock, rig_->main_clock,
                                                    rig_->thread);
    }
    // The engine is released while the rig that holds it still exists, the loop goes before the
    // rig whose clocks and engine it was given, and the folder goes last. The two checks let this
    // run after a start() that stopped early.
    void TearDown() override {
        if (rig_) release_all(*rig_->eng);
        loop_.reset();
        rig_.reset();
        if (!root_.empty()) fs::remove_all(root_);
    }
    // One turn; true when it presented.
    bool turn() {
        // Comparing counts rather than reading a flag means that a turn with several presents also
        // returns true.
        const uint64_t before = rig_->window.present_count();
        rig_->turn(*loop_);
        return rig_->window.present_count() != before;
    }

    fs::path root_;
    // Declared before loop_, so that plain destruction, which runs in reverse, also drops the loop
    // before the rig.
    std::unique_ptr<test::HeadlessRig> rig_;
    std::unique_ptr<DeterministicLoop> loop_;
};

// Each page has its own background, so going on from the first page changes far more than the
// text. The loop at the end keeps the script from running out while the test is still taking
// turns.
const char* const kTwoPages =
    "    load_picture 0, \"BG_DAY\", 2\n"
    "    commit [1]\n"
    "    text \"静かなページ。\"\n"
    "    page_wait\n"
    "    load_picture 0, \"BG_NIGHT\", 2\n"
    "    commit [1]\n"
    "    text \"次のページ。\"\n"
    "    page_wait\n"
    "done:\n"
    "    wait_noclick 1000000\n"
    "    jump done\n";

TEST_F(PartialPresent, AWaitingPageChangesOnlyTheCursorsCellAndANewSceneTheWholeFrame) {
    start(kTwoPages, 0);
    rig_->run_until(*loop_, 2000);
    ASSERT_TRUE(rig_->eng->text.msg.waiting) << "the page does not wait";
    ASSERT_TRUE(shows_the_frame(*rig_));
    // Drops the changes gathered while the scene and page were first drawn; otherwise they would
    // count against the still page below.
    rig_->window.take_changes();
    const ScreenRect cursor = cursor_rect(*rig_->eng);
    int cursor_frames = 0;
    while (rig_->time.now_ms() < 3000) {
        if (!turn()) continue;
        ASSERT_TRUE(shows_the_frame(*rig_)) << "at " << rig_->time.now_ms() << " ms";
        const FrameChange said = rig_->window.last_change();
        // Separate from the tile check below: a whole present of an unchanged picture alters no
        // tile and would pass there, yet it is the needless work this test is about.
        EXPECT_FALSE(said.whole) << "a still page presented the whole frame at " << rig_->time.now_ms() << " ms";
        const std::vector<FrameChange::Rect> changes = rig_->window.take_changes();
        EXPECT_EQ(outside(changes, {cursor}), "") << "at " << rig_->time.now_ms() << " ms";
        // A present may leave the window as it was, so just those that altered a tile count as a
        // new cursor frame.
        if (!changes.empty()) ++cursor_frames;
    }
    EXPECT_GE(cursor_frames, 5) << "the cursor's frames did not reach the window";

    rig_->window.push_event(Event{EventType::KeyDown, 0, 0, 0, Key::Enter});
    rig_->window.push_event(Event{EventType::KeyUp, 0, 0, 0, Key::Enter});
    bool whole = false;
    int changed_tiles = 0;
    // Stops at the first whole present, or after the time limit if none comes. Tiles from partial
    // presents on the way are counted too.
    while (rig_->time.now_ms() < 4000 && !whole) {
        if (!turn()) continue;
        ASSERT_TRUE(shows_the_frame(*rig_)) << "at " << rig_->time.now_ms() << " ms";
        whole = rig_->window.last_change().whole;
        // Turns a pixel rectangle into tiles: two tiles wide and three high adds 6.
        for (const FrameChange::Rect& r : rig_->window.take_changes()) changed_tiles += r.w / TW * (r.h / TH);
    }
    EXPECT_TRUE(whole) << "the new scene was not presented whole";
    // `whole` tells what the present named, this what really differed: more than half of the
    // window's tiles.
    EXPECT_GT(changed_tiles, FrameMirror::kColumns * FrameMirror::kBands / 2) << "the new scene changed little";
}

TEST_F(PartialPresent, ARevealedCharacterChangesOnlyItsCell) {
    start("    load_picture 0, \"BG_ROOM\", 2\n"
          "    commit [1]\n"
          "    text \"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん\"\n"
          "    page_wait\n"
          "done:\n"
          "    wait_noclick 1000000\n"
          "    jump done\n",
          100);
    // Past the window's first drawing, with the page still being revealed.
    while (rig_->time.now_ms() < 10000 && rig_->eng->text.msg.page.revealed < 6) turn();
    ASSERT_TRUE(rig_->eng->text.msg.stepwise) << "the page is not being revealed";
    ASSERT_TRUE(shows_the_frame(*rig_));
    // No turn runs between this and reading `revealed`, so the changes and the cell range below
    // start from the same moment.
    rig_->window.take_changes();
    int steps = 0;
    uint32_t revealed = rig_->eng->text.msg.page.revealed;
    while (rig_->time.now_ms() < 20000 && rig_->eng->text.msg.stepwise) {
        if (!turn()) continue;
        ASSERT_TRUE(shows_the_frame(*rig_)) << "at " << rig_->time.now_ms() << " ms";
        const uint32_t now = rig_->eng->text.msg.page.revealed;
        // Holds the cells revealed since the last present. There may be several, or none, and with
        // none no tile may change.
        std::vector<ScreenRect> cells;
        bool glyph = false;  // a drawn character among the new cells (not a line's empty end)
        for (uint32_t i = revealed; i < now; ++i) {
            cells.push_back(cell_rect(*rig_->eng, i));
            const TextState& t = rig_->eng->text;
            const CellKind kind = t.text_cells[t.msg.page.text_start + i].kind;
            glyph = glyph || kind == CellKind::Full || kind == CellKind::Half;
        }
        const std::vector<FrameChange::Rect> changes = rig_->window.take_changes();
        EXPECT_EQ(outside(changes, cells), "") << "cells " << revealed << " to " << now;
        // A line's empty end counts as revealed but draws nothing, so a change is demanded just
        // when a real character is among the cells.
        if (glyph) {
            EXPECT_FALSE(changes.empty()) << "cells " << revealed << " to " << now << " did not reach the window";
            ++steps;
        }
        // Moved on after a present, not after each turn: cells revealed in a turn without a
        // present stay in the range and are allowed for the next one.
        revealed = now;
    }
    EXPECT_GE(steps, 20) << "too few reveal steps";
}

}  // namespace
}  // namespace q
