/*
 * Checks the headless window through its public calls: frames go in bottom-up through present()
 * and come back top-down from image() or a saved PNG, and pushed events come back from
 * poll_event(). Each test builds its own clock and window, so no state passes from one test to the
 * next. The frame tests use pixels that encode their coordinates, or a solid white frame, so a
 * misplaced row or column shows up as a wrong value.
 */
#include "platform/headless/headless_window.h"

#include <gtest/gtest.h>

#include "common/png_io.h"
#include "common/temp_dir.h"

namespace q {
namespace {

constexpr int W = kScreenWidth, H = kScreenHeight;

// A bottom-up frame whose pixel at screen (x, y) encodes its coordinates.
std::vector<uint32_t> coordinate_frame(uint32_t alpha) {
    std::vector<uint32_t> f(size_t(W) * H);
    // Screen row y is stored at row H - 1 - y. x stays below 1024 and so fits in the 10 bits under
    // y: screen (20, 10) holds 10 << 10 | 20 = 10260.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) f[size_t(H - 1 - y) * W + x] = (alpha << 24) | uint32_t(y << 10 | x);
    return f;
}

TEST(HeadlessWindow, PresentFlipsTheFrameToTopDown) {
    VirtualTime time;
    HeadlessWindow window(time);
    std::vector<uint32_t> frame = coordinate_frame(0xFF);
    window.present(frame.data(), 0, 0, W, H);
    std::vector<uint32_t> img = window.image();
    EXPECT_EQ(img[0], 0xFF000000u | 0);                          // top left
    EXPECT_EQ(img[size_t(H - 1) * W], 0xFF000000u | (479u << 10));  // bottom left
    EXPECT_EQ(img[size_t(10) * W + 20], 0xFF000000u | (10u << 10 | 20));
}

TEST(HeadlessWindow, PresentCopiesOnlyTheClippedRectangle) {
    struct Case {
        int x, y, w, h;
        int left, top, right, bottom;  // the changed area, exclusive
    } cases[] = {
        {10, 20, 30, 40, 10, 20, 40, 60},
        {-5, -5, 10, 10, 0, 0, 5, 5},
        {630, 470, 50, 50, 630, 470, 640, 480},
        {700, 0, 10, 10, 0, 0, 0, 0},
        {0, 0, -3, 10, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        VirtualTime time;
        HeadlessWindow window(time);
        std::vector<uint32_t> frame(size_t(W) * H, 0xFFFFFFFFu);
        window.present(frame.data(), c.x, c.y, c.w, c.h);
        std::vector<uint32_t> img = window.image();
        // Mismatches are counted and checked once per case, so a wrong rectangle gives one failure
        // line instead of one per pixel.
        int wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                // Pixels outside the clipped rectangle must still be opaque black, the window's
                // content before its first present.
                wrong += img[size_t(y) * W + x] != (inside ? 0xFFFFFFFFu : 0xFF000000u);
            }
        EXPECT_EQ(wrong, 0) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

TEST(HeadlessWindow, ScreenshotIsOpaqueAndTopDown) {
    test::TempDir dir;
    VirtualTime time;
    HeadlessWindow window(time);
    std::vector<uint32_t> frame = coordinate_frame(0x00);  // alpha 0 must not make it transparent
    // The three colour bytes differ, so swapped red and blue channels would be noticed.
    frame[size_t(H - 1) * W + 1] = 0x00123456;               // screen (1, 0)
    window.present(frame.data(), 0, 0, W, H);
    Status status;
    ASSERT_TRUE((status = window.save_screenshot(dir / "s.png"))) << status.message();
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE((status = read_png_rgba(dir / "s.png", w, h, rgba))) << status.message();
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
    // Four bytes per pixel put screen (1, 0) at bytes 4 to 7, in the order red, green, blue,
    // alpha.
    EXPECT_EQ(rgba[4], 0x12);
    EXPECT_EQ(rgba[5], 0x34);
    EXPECT_EQ(rgba[6], 0x56);
    size_t bottom_right = (size_t(H - 1) * W + (W - 1)) * 4;
    // 479 << 10 | 639 is 0x077E7F, so the last pixel's bytes are 0x07, 0x7E and 0x7F.
    uint32_t expected = 479u << 10 | 639u;
    EXPECT_EQ(rgba[bottom_right + 0], uint8_t(expected >> 16));
    EXPECT_EQ(rgba[bottom_right + 1], uint8_t(expected >> 8));
    EXPECT_EQ(rgba[bottom_right + 2], uint8_t(expected));
    for (size_t i = 3; i < rgba.size(); i += 4) ASSERT_EQ(rgba[i], 255) << i;
}

TEST(HeadlessWindow, EventsComeOutInOrderAndMoveTheCursor) {
    VirtualTime time;
    HeadlessWindow window(time);
    Event e;
    EXPECT_FALSE(window.poll_event(e));
    for (int round = 0; round < 3; ++round) {  // the queue is reused after it empties
        window.push_event(Event{EventType::MouseMove, 10 + round, 20});
        window.push_event(Event{EventType::KeyDown, 0, 0, 0, Key::Enter});
        window.push_event(Event{EventType::LButtonDown, 30, 40});
        int32_t x, y;
        // Nothing has been polled yet in this round: pushing alone moves the cursor, and it stands
        // at the newest mouse event.
        window.cursor_pos(x, y);
        EXPECT_EQ(x, 30);
        EXPECT_EQ(y, 40);
        ASSERT_TRUE(window.poll_event(e));
        EXPECT_EQ(e.type, EventType::MouseMove);
        EXPECT_EQ(e.x, 10 + round);
        ASSERT_TRUE(window.poll_event(e));
        EXPECT_EQ(e.key, Key::Enter);
        ASSERT_TRUE(window.poll_event(e));
        EXPECT_EQ(e.type, EventType::LButtonDown);
        EXPECT_FALSE(window.poll_event(e));
    }
}

TEST(HeadlessWindow, RecordsTitleMenuPositionAndPresentTime) {
    VirtualTime time;
    HeadlessWindow window(time);
    uint32_t ms = 99;
    EXPECT_FALSE(window.last_present_ms(ms));
    ASSERT_TRUE(window.open(WindowConfig{"体験版", 12, 34}));
    window.set_title("QUELON34");
    MenuStrip menu;
    menu.items[0] = MenuItem{11, "終了(&X)", true, false};
    menu.count = 1;
    window.set_menu(menu);
    std::vector<uint32_t> frame(size_t(W) * H);
    time.advance_us(1500);
    window.present(frame.data(), 0, 0, 1, 1);
    time.advance_us(7000);
    window.present(frame.data(), 0, 0, 1, 1);
    EXPECT_EQ(window.title(), "QUELON34");
    EXPECT_EQ(window.menu().items[0].text, "終了(&X)");
    int32_t x, y;
    window.position(x, y);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 34);
    ASSERT_TRUE(window.last_present_ms(ms));
    // The second present at 1500 + 7000 = 8500 us replaces the first one's time and reads as 8
    // whole milliseconds.
    EXPECT_EQ(ms, 8u);
    EXPECT_EQ(window.present_count(), 2u);
    EXPECT_TRUE(window.is_open());
    window.close();
    EXPECT_FALSE(window.is_open());
}

}  // namespace
}  // namespace q
