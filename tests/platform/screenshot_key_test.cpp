// The screenshot key: the folder and names it uses, and under a display the
// window's F12 writing the same PNG bytes as the headless screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "common/temp_dir.h"
#include "platform/headless/headless_window.h"
#include "platform/screenshot_files.h"
#include "platform/sdl/sdl_window.h"

namespace q {
namespace {

constexpr int W = kScreenWidth, H = kScreenHeight;

// Sets an environment variable for the test's lifetime (unset when `value` is null).
class EnvValue {
public:
    // Keeps the name's pointer, not a copy, so the name must outlive the object; the callers pass
    // string literals.
    EnvValue(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string before the environment changes, because setenv may
        // invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~EnvValue() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    // Empty when the variable was not set at all, which the destructor must tell apart from a
    // variable set to an empty string.
    std::optional<std::string> old_;
};

// A file that cannot be opened gives an empty string, so a caller comparing two files must also
// check that one is not empty.
std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A bottom-up frame with every pixel different and a non-opaque alpha.
std::vector<uint32_t> varied_frame() {
    std::vector<uint32_t> f(size_t(W) * H);
    // The multiplier is odd, so products cut to 32 bits repeat only after 2^32 indexes, and
    // clearing bit 31 shortens that to 2^31, still far more than the frame has pixels. The cleared
    // bit also keeps alpha at 0x7F or below.
    for (size_t i = 0; i < f.size(); ++i) f[i] = uint32_t(i * 2654435761u) & 0x7FFFFFFFu;
    return f;
}

TEST(ScreenshotFolder, PicturesFolderFirstThenHomeThenNone) {
    struct Case {
        const char* pictures;
        const char* home;
        const char* want;
    };
    const Case cases[] = {
        {"/p/pics", "/h", "/p/pics/quelon34"},
        {nullptr, "/h", "/h/Pictures/quelon34"},
        {"", "/h", "/h/Pictures/quelon34"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        // Both variables are restored at the end of each round, so no case sees the values of the
        // one before.
        EnvValue p("XDG_PICTURES_DIR", c.pictures), h("HOME", c.home);
        EXPECT_EQ(screenshot_folder(), c.want) << (c.pictures ? c.pictures : "(unset)");
    }
}

TEST(ScreenshotFolder, NamesSortByTimeAndNeverOverwrite) {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so month 0 appears as 01 in the name.
    t.tm_year = 2026 - 1900, t.tm_mon = 0, t.tm_mday = 2, t.tm_hour = 3, t.tm_min = 4, t.tm_sec = 5;
    EXPECT_EQ(screenshot_name(t, 7), "quelon34-20260102-030405-007.png");
    test::TempDir dir;
    const std::vector<uint32_t> image(size_t(W) * H, 0xFF102030u);
    // The first save has to create both folder levels and the second has to accept them as they
    // are. The saves follow each other at once, so their names must differ even if the clock has
    // barely moved.
    Result<std::string> a = save_screenshot_in(dir / "deep/er", image);
    Result<std::string> b = save_screenshot_in(dir / "deep/er", image);
    ASSERT_TRUE(a) << a.message();
    ASSERT_TRUE(b) << b.message();
    EXPECT_NE(*a, *b);
    EXPECT_TRUE(std::filesystem::exists(*a));
    EXPECT_TRUE(std::filesystem::exists(*b));
}

TEST(ScreenshotFolder, AFolderThatCannotBeMadeIsNamedInTheError) {
    test::TempDir dir;
    std::ofstream(dir / "file") << "x";  // a file where the folder should be
    Result<std::string> r = save_screenshot_in(dir / "file/shots", std::vector<uint32_t>(size_t(W) * H));
    ASSERT_FALSE(r);
    EXPECT_NE(r.message().find(dir / "file/shots"), std::string::npos) << r.message();
}

bool have_display() {
    const char* d = std::getenv("DISPLAY");
    // A DISPLAY that is set but empty counts as no display.
    return d && *d;
}

// A real SDL window: named like the other window cases, which the sanitizer runs take apart.
TEST(SdlScreenshotKey, F12WritesTheSameBytesAsTheHeadlessScreenshot) {
    if (!have_display()) GTEST_SKIP() << "no display";
    test::TempDir dir;
    EnvValue pictures("XDG_PICTURES_DIR", dir.path().c_str());
    const std::vector<uint32_t> frame = varied_frame();

    VirtualTime time;
    HeadlessWindow headless(time);
    ASSERT_TRUE(headless.open(WindowConfig{"t", 0, 0}));
    headless.present(frame.data(), 0, 0, W, H);
    ASSERT_TRUE(headless.save_screenshot(dir / "headless.png"));

    SdlWindow window;
    Status opened = window.open(WindowConfig{"t", 40, 40});
    ASSERT_TRUE(opened) << opened.message();
    window.present(frame.data(), 0, 0, W, H);  // not drawn yet: the key takes the newest frame
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F12;
    key.key.windowID = SDL_GetWindowID(window.sdl_window());
    SDL_PushEvent(&key);
    Event e;
    for (int i = 0; i < 200 && window.last_screenshot().empty(); ++i) {
        while (window.poll_event(e)) {
        }
        window.wait_event(5);
    }
    ASSERT_FALSE(window.last_screenshot().empty()) << "no screenshot was written";
    // The first frame drawn after the key already shows the note, at the
    // picture's bottom-left corner (the window may draw no other for a while).
    std::vector<uint32_t> out;
    int ow = 0, oh = 0;
    ASSERT_TRUE(window.capture(out, ow, oh));
    const GameArea a = window.game_area();
    int changed = 0;
    for (int y = a.y + a.h - 30; y < a.y + a.h; ++y)
        for (int x = a.x; x < a.x + 200; ++x) {
            const int fx = (x - a.x) * W / a.w, fy = (y - a.y) * H / a.h;
            changed += (out[size_t(y) * size_t(ow) + size_t(x)] & 0xFFFFFFu) != (frame[size_t(H - 1 - fy) * W + size_t(fx)] & 0xFFFFFFu);
        }
    EXPECT_GT(changed, 500) << "no note over the picture";
    EXPECT_EQ(std::filesystem::path(window.last_screenshot()).parent_path(), std::filesystem::path(dir / "quelon34"));
    const std::string want = file_bytes(dir / "headless.png"), got = file_bytes(window.last_screenshot());
    EXPECT_FALSE(want.empty());
    EXPECT_TRUE(got == want) << "the window's PNG differs from the headless one";
    window.close();
}

}  // namespace
}  // namespace q
