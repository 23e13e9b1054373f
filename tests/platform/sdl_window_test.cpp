// The SDL window on a real display; skipped when there is none (run under Xvfb).
#include "platform/sdl/sdl_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/fonts/font_lookup.h"
#include "platform/frame_copy.h"
#include "platform/sdl/sdl_probe.h"
#include "platform/x11_text_property.h"

namespace q {
namespace {

constexpr int W = kScreenWidth, H = kScreenHeight;
constexpr int kStrip = 20;

bool have_display() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

// A bottom-up frame whose screen pixel (x, y) is 0xFF000000 | y << 10 | x.
std::vector<uint32_t> coordinate_frame() {
    std::vector<uint32_t> f(size_t(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) f[size_t(H - 1 - y) * W + x] = 0xFF000000u | uint32_t(y << 10 | x);
    return f;
}

MenuStrip game_menu() {
    const char* texts[] = {"終了(&X)", "ﾀｲﾄﾙ(&T)", "ﾌﾙｽｸﾘｰﾝ(&W)", "早送り(&G)", "ｾｰﾌﾞ(&S)", "ﾛｰﾄﾞ(&L)",
                           "ｵｰﾄ/[ﾏﾆｭｱﾙ](&A)", "設定(&O)"};
    const bool enabled[] = {true, false, true, true, false, false, true, true};
    MenuStrip m;
    for (int i = 0; i < 8; ++i) m.items[size_t(i)] = MenuItem{11 + i, texts[i], enabled[i], i == 7};
    m.count = 8;
    return m;
}

class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!have_display()) GTEST_SKIP() << "no display";
        Status opened = window.open(WindowConfig{"体験版 ﾀｲﾄﾙ", 40, 40});
        ASSERT_TRUE(opened) << opened.message();
        window.set_menu(game_menu());
    }

    // Polls (rendering on Paint) until `want` comes or the time is up.
    std::optional<Event> wait_for(EventType want, int id = -1, int ms = 1000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            Event e;
            while (window.poll_event(e)) {
                if (e.type == want && (id < 0 || e.id == id)) return e;
                if (e.type == EventType::Paint) window.render();
            }
            window.wait_event(5);
        }
        return std::nullopt;
    }

    void push_mouse(uint32_t type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) e.motion.x = x, e.motion.y = y;
        else e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
        SDL_PushEvent(&e);
    }

    void click(int x, int y) {
        push_mouse(SDL_MOUSEMOTION, x, y);
        push_mouse(SDL_MOUSEBUTTONDOWN, x, y);
        push_mouse(SDL_MOUSEBUTTONUP, x, y);
    }

    SdlWindow window;
};

TEST_F(SdlWindowTest, APresentFromAnotherThreadWakesTheMainThreadAndShowsTopDown) {
    std::vector<uint32_t> frame = coordinate_frame();
    std::thread game([&] { window.present(frame.data(), 0, 0, W, H); });
    game.join();
    ASSERT_TRUE(wait_for(EventType::Paint));
    std::vector<uint32_t> out;
    int ow, oh;
    ASSERT_TRUE(window.capture(out, ow, oh));
    ASSERT_EQ(ow, W);
    ASSERT_EQ(oh, H + kStrip);
    int wrong = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            bool bad = (out[size_t(y + kStrip) * ow + x] & 0xFFFFFFu) != uint32_t(y << 10 | x);
            if (bad && wrong++ < 5) ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << out[size_t(y + kStrip) * ow + x];
        }
    EXPECT_EQ(wrong, 0);
}

// The window uploads only the tiles a present changed: after each of a run of
// partial presents (some drawn together, one after the renderer lost its
// targets) the picture is exactly what whole presents of the same rectangles give.
TEST_F(SdlWindowTest, PartialPresentsShowWhatWholeCopiesShow) {
    std::vector<uint32_t> frame = coordinate_frame(), shown(size_t(W) * H, 0u), out;
    window.present(frame.data(), 0, 0, W, H);
    copy_frame_rect_top_down(frame.data(), 0, 0, W, H, shown.data());
    uint32_t seed = 7;
    auto pick = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % uint32_t(n));
    };
    for (int step = 0; step < 12; ++step) {
        for (int i = 0; i < 6; ++i) {  // small changes, some where nothing is presented
            const int x = pick(W - 24), y = pick(H - 24);
            for (int yy = y; yy < y + 24; ++yy)
                for (int xx = x; xx < x + 24; ++xx) frame[size_t(H - 1 - yy) * W + size_t(xx)] = 0xFF000000u | uint32_t(pick(1 << 24));
        }
        FrameChange change;
        for (int i = pick(5); i >= 0; --i) change.add(pick(W) - 10, pick(H) - 10, pick(300), pick(200));
        window.present_changes(frame.data(), change);
        for (int i = 0; i < change.count; ++i) {
            const FrameChange::Rect& r = change.rect[size_t(i)];
            copy_frame_rect_top_down(frame.data(), r.x, r.y, r.w, r.h, shown.data());
        }
        if (step == 8) {  // the renderer's textures lost: everything is uploaded again
            SDL_Event e{};
            e.type = SDL_RENDER_TARGETS_RESET;
            SDL_PushEvent(&e);
            wait_for(EventType::None, -1, 50);
        }
        if (step % 3 == 1) continue;  // presents that pile up before the window draws
        int ow = 0, oh = 0;
        ASSERT_TRUE(window.capture(out, ow, oh));
        ASSERT_EQ(ow, W);
        int wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const uint32_t want = shown[size_t(y) * W + size_t(x)] & 0xFFFFFFu;
                const uint32_t got = out[size_t(y + kStrip) * ow + size_t(x)] & 0xFFFFFFu;
                if (got != want && wrong++ < 3)
                    ADD_FAILURE() << "step " << step << " at " << x << "," << y << ": " << std::hex << got << " not " << want;
            }
        ASSERT_EQ(wrong, 0);
    }
}

TEST_F(SdlWindowTest, DoubleSizeWindowShowsSharpDoublePixels) {
    std::vector<uint32_t> frame = coordinate_frame();
    window.present(frame.data(), 0, 0, W, H);
    SDL_SetWindowSize(window.sdl_window(), 2 * W + 100, 2 * H + kStrip);
    std::vector<uint32_t> out;
    int ow = 0, oh = 0;
    // The resize arrives when the X server gets to it: a busy machine takes longer.
    for (int tries = 0; tries < 20 && ow != 2 * W + 100; ++tries) {
        wait_for(EventType::None, -1, 150);
        ASSERT_TRUE(window.capture(out, ow, oh));
    }
    ASSERT_EQ(ow, 2 * W + 100) << "the window manager refused the size";
    GameArea a = window.game_area();
    EXPECT_EQ(a.scale, 2);
    EXPECT_EQ(a.x, 50);
    int wrong = 0;
    for (int y = 0; y < H; y += 7)
        for (int x = 0; x < W; x += 5)
            for (int d = 0; d < 4; ++d) {
                uint32_t got = out[size_t(kStrip + 2 * y + d / 2) * ow + 50 + 2 * x + d % 2] & 0xFFFFFFu;
                if (got != uint32_t(y << 10 | x) && wrong++ < 3)
                    ADD_FAILURE() << "picture pixel " << x << "," << y << " copy " << d << ": " << std::hex << got;
            }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(out[size_t(kStrip + 100) * ow + 10] & 0xFFFFFFu, 0u);  // a black bar
    // A press is mapped back through the scale and the bar.
    push_mouse(SDL_MOUSEBUTTONDOWN, 50 + 2 * 123 + 1, kStrip + 2 * 45 + 1);
    std::optional<Event> down = wait_for(EventType::LButtonDown);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->x, 123);
    EXPECT_EQ(down->y, 45);
}

TEST_F(SdlWindowTest, ClickingAnEnabledMenuItemGivesItsCommand) {
    window.render();
    click(20, 10);  // 終了 at the left end
    std::optional<Event> e = wait_for(EventType::Menu);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->id, 11);
    click(W - 20, 10);  // 設定 at the right edge
    e = wait_for(EventType::Menu);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->id, 18);
    click(95, 10);  // ﾀｲﾄﾙ is greyed
    EXPECT_FALSE(wait_for(EventType::Menu, -1, 300));
    // Presses on the strip never reach the game.
    click(20, 10);
    push_mouse(SDL_MOUSEBUTTONDOWN, 300, 10);
    EXPECT_FALSE(wait_for(EventType::LButtonDown, -1, 300));
}

TEST_F(SdlWindowTest, TitleFromAnotherThreadAndCloseButton) {
    if (std::string wm = test::legacy_title(window.sdl_window()); !wm.empty()) {
        EXPECT_EQ(wm, "体験版 ﾀｲﾄﾙ") << "WM_NAME at opening";
    }
    std::thread other([&] { window.set_title("ERROR - QUELON34.EXE 体験版"); });
    other.join();
    wait_for(EventType::Paint);
    EXPECT_STREQ(SDL_GetWindowTitle(window.sdl_window()), "ERROR - QUELON34.EXE 体験版");
    if (std::string wm = test::legacy_title(window.sdl_window()); !wm.empty()) {
        EXPECT_EQ(wm, "ERROR - QUELON34.EXE 体験版") << "WM_NAME";
        EXPECT_EQ(test::legacy_title(window.sdl_window(), true), "ERROR - QUELON34.EXE 体験版") << "WM_ICON_NAME";
    }
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
    EXPECT_TRUE(wait_for(EventType::Close));
    EXPECT_TRUE(window.ui().has_japanese_font()) << "install fonts-ipafont-gothic";
}

// Full screen covers the display with the picture scaled and centred, whether
// or not a window manager answers the request; leaving gives the window back.
TEST_F(SdlWindowTest, FullScreenShowsThePictureCentredOnTheDisplay) {
    std::vector<uint32_t> frame = coordinate_frame();
    window.present(frame.data(), 0, 0, W, H);
    SDL_Rect display;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    window.set_full_screen(true);
    wait_for(EventType::None, -1, 300);
    std::vector<uint32_t> out;
    int ow, oh;
    ASSERT_TRUE(window.capture(out, ow, oh));
    ASSERT_EQ(ow, display.w);
    ASSERT_EQ(oh, display.h);
    const GameArea a = window.game_area();
    EXPECT_EQ(a.x, (display.w - a.w) / 2);
    EXPECT_EQ(a.y, (display.h - a.h) / 2);
    const int cx = a.x + a.w / 2, cy = a.y + a.h / 2;  // the picture's centre is client (320, 240)
    EXPECT_EQ(out[size_t(cy) * ow + cx] & 0xFFFFFFu, uint32_t(240 << 10 | 320)) << "the picture is shown, not black";
    window.set_full_screen(false);
    wait_for(EventType::None, -1, 300);
    ASSERT_TRUE(window.capture(out, ow, oh));
    EXPECT_EQ(ow, W);
    EXPECT_EQ(oh, H + kStrip);
}

// A shown edit field over the game takes typed text and reports it; a display
// field takes none.
TEST_F(SdlWindowTest, AnEditFieldReportsTypedText) {
    FieldPanel panel;
    PanelField& f = panel.fields[2];
    f.shown = f.editable = true;
    f.x = 200, f.y = 150, f.w = 240, f.h = 24;
    std::snprintf(f.text.data(), f.text.size(), "%s", "ハル");
    panel.focus = 2;
    window.set_fields(panel);
    window.render();
    window.render();  // the field takes the keyboard in the frame after it is shown
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "太郎");
    SDL_PushEvent(&e);
    std::optional<Event> edit = wait_for(EventType::FieldEdit);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->id, 2);
    EXPECT_EQ(edit->text, "太郎") << "the shown name was selected: typing replaces it";
}

// While the input method composes, Enter and Space are its own: they never
// reach the game, so the message does not advance; once the composition is
// committed, Enter is the game's again.
TEST_F(SdlWindowTest, EnterWhileComposingNeverReachesTheGame) {
    auto key = [](uint32_t type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    };
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    std::snprintf(edit.edit.text, sizeof edit.edit.text, "%s", "やまだ");
    SDL_PushEvent(&edit);
    key(SDL_KEYDOWN, SDLK_SPACE);
    key(SDL_KEYUP, SDLK_SPACE);
    key(SDL_KEYDOWN, SDLK_RETURN);
    key(SDL_KEYUP, SDLK_RETURN);
    EXPECT_FALSE(wait_for(EventType::KeyDown, -1, 300));
    SDL_Event commit{};
    commit.type = SDL_TEXTINPUT;
    std::snprintf(commit.text.text, sizeof commit.text.text, "%s", "山田");
    SDL_PushEvent(&commit);
    key(SDL_KEYDOWN, SDLK_RETURN);
    std::optional<Event> down = wait_for(EventType::KeyDown);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->key, Key::Enter);
}

// The game's cursor shows its frames in turn as their times pass; the system
// arrow comes back when the game has none.
TEST_F(SdlWindowTest, TheAnimatedCursorMovesOnWithItsSteps) {
    CursorAnimation anim;
    for (uint32_t colour : {0xFFFF0000u, 0xFF0000FFu}) {
        CursorFrame f;
        f.width = f.height = 8;
        f.argb.assign(64, colour);
        anim.frames.push_back(f);
    }
    anim.steps = {{0, 200}, {1, 10000}};
    window.set_cursor_animation(&anim);
    Event e;
    window.poll_event(e);
    SDL_Cursor* first = SDL_GetCursor();
    EXPECT_NE(first, SDL_GetDefaultCursor());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_EQ(window.cursor_player().step(), 0);
    const uint32_t start = SDL_GetTicks();
    wait_for(EventType::None, -1, 300);
    window.poll_event(e);
    EXPECT_EQ(window.cursor_player().step(), 1) << SDL_GetTicks() - start << " ms later";
    EXPECT_NE(SDL_GetCursor(), first);
    window.set_cursor_animation(nullptr);
    EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());
}

TEST(SdlProbe, AllPresentWithADisplay) {
    if (!have_display()) GTEST_SKIP() << "no display";
    SdlProbe probe;
    Result<uint32_t> probed = probe.directx_version();
    EXPECT_TRUE(probed == 0x801u) << (probed.ok() ? std::string() : probed.message());
}

TEST(SdlProbe, NoDisplayGivesZeroAndSaysSo) {
    std::optional<std::string> saved[3];
    const char* names[3] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    for (int i = 0; i < 3; ++i) {
        if (const char* v = std::getenv(names[i])) saved[i] = v;
        ::unsetenv(names[i]);
    }
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    SdlProbe probe;
    Result<uint32_t> probed = probe.directx_version();
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) ::setenv(names[i], saved[i]->c_str(), 1);
        else ::unsetenv(names[i]);
    }
    ASSERT_FALSE(probed.ok());
    EXPECT_NE(probed.message().find("cannot open the display"), std::string::npos) << probed.message();
}

// The windows' interface text takes an installed Japanese Gothic face, found by
// any of its names with case and blanks ignored.
TEST(FontLookup, TheInterfaceFaceIsAnInstalledJapaneseGothic) {
    FontLookup lookup;
    FaceFile f;
    ASSERT_TRUE(lookup.interface_face(f)) << "install fonts-ipafont-gothic";
    EXPECT_FALSE(f.path.empty());
    if (lookup.has_family("IPAGothic")) {
        EXPECT_EQ(f.family, "IPAゴシック");
        EXPECT_TRUE(lookup.has_family("ipa gothic"));
        EXPECT_TRUE(lookup.has_family("IPAゴシック"));
    }
    EXPECT_FALSE(lookup.has_family("No Such Face 1234"));
}

}  // namespace
}  // namespace q
