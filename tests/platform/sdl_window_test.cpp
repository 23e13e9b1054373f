// The SDL window on a real display; skipped when there is none (run under Xvfb).
#include "platform/sdl/sdl_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/fonts/font_lookup.h"
#include "platform/frame_copy.h"
#include "platform/movie/movie_decoder.h"
#include "platform/sdl/sdl_probe.h"
#include "platform/x11_text_property.h"
#include "support/run_program.h"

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

// A movie picture handed over as the decoder's planes is shown in its place,
// converted and scaled by the renderer to what the decoder's own scaling into
// the frame gives (within the rounding of two converters), with black bars
// around it; when the movie ends the game's frame is shown again as it was.
TEST_F(SdlWindowTest, MoviePlanesShowWhatTheScaledFrameShowsThenTheGameComesBack) {
    struct Case {
        const char* movie;
        int bar_rows;  // rows of black above (and below) the picture
    };
    const Case cases[] = {{"vga.mpg", 0}, {"wide.mpg", 160}};
    std::vector<uint32_t> game = coordinate_frame();
    window.present(game.data(), 0, 0, W, H);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movie);
        MovieDecoder decoder;
        ASSERT_TRUE(decoder.open(test::binary_dir() + "/tests/movies/" + c.movie));
        MovieDecoder::Got got;
        for (int i = 0; (got = decoder.next()) != MovieDecoder::Got::End; ++i)
            if (got == MovieDecoder::Got::Video && i > 10) break;
        ASSERT_EQ(got, MovieDecoder::Got::Video);
        MoviePlanes planes;
        ASSERT_TRUE(decoder.video_planes(planes));
        std::vector<uint32_t> want(size_t(W) * H);
        decoder.scale_video(want.data());
        window.present_movie(planes);
        ASSERT_TRUE(wait_for(EventType::Paint));
        std::vector<uint32_t> out;
        int ow, oh;
        ASSERT_TRUE(window.capture(out, ow, oh));
        ASSERT_EQ(ow, W);
        double diff = 0;
        int bars_lit = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                uint32_t o = out[size_t(y + kStrip) * ow + x], w = want[size_t(H - 1 - y) * W + x];
                if (y < c.bar_rows || y >= H - c.bar_rows) bars_lit += (o & 0xFFFFFFu) != 0;
                for (int shift = 0; shift < 24; shift += 8) diff += std::abs(int(o >> shift & 255) - int(w >> shift & 255));
            }
        EXPECT_EQ(bars_lit, 0);
        EXPECT_LT(diff / (double(W) * H * 3), 4.0) << "the planes show another picture than the scaled frame";
    }
    window.end_movie();
    ASSERT_TRUE(wait_for(EventType::Paint));
    std::vector<uint32_t> out;
    int ow, oh;
    ASSERT_TRUE(window.capture(out, ow, oh));
    int wrong = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) wrong += (out[size_t(y + kStrip) * ow + x] & 0xFFFFFFu) != uint32_t(y << 10 | x);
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

// A dialog's drop-down list opens on a click and takes a pick; the dialog
// keeping the keyboard must not close it again.
TEST_F(SdlWindowTest, ADialogsDropDownListOpensAndTakesAPick) {
    DialogPanel panel;
    panel.name = "OPTION";
    panel.caption = "設定";
    panel.width = 320;
    panel.height = 200;
    PanelControl group;
    group.kind = PanelKind::Group;
    group.text = "フォント";
    group.x = 18, group.y = 30, group.w = 295, group.h = 47;
    PanelControl combo;
    combo.kind = PanelKind::Combo;
    combo.text = "フォント";
    combo.x = 36, combo.y = 47, combo.w = 259, combo.h = 18;
    combo.value = 0;
    panel.controls[0] = group;
    panel.controls[1] = combo;
    panel.count = 2;
    panel.choices = {"IPAゴシック", "IPA明朝", "ＭＳ ゴシック"};
    window.set_dialog(&panel);
    std::vector<Event> seen;
    auto frames = [&](int ms) {  // draws frames whether or not a Paint asks for them
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            Event e;
            while (window.poll_event(e)) seen.push_back(e);
            window.render();
            window.wait_event(5);
        }
    };
    auto press = [&](int x, int y) {  // down and up in frames of their own
        push_mouse(SDL_MOUSEMOTION, x, y);
        frames(60);
        push_mouse(SDL_MOUSEBUTTONDOWN, x, y);
        frames(60);
        push_mouse(SDL_MOUSEBUTTONUP, x, y);
        frames(100);
    };
    frames(100);
    // The dialog is centred on the picture, its client area below the caption.
    const float title_h = ImGuiLayer::dialog_text_scale(1.0f) * window.ui().font_size() + 2 * ImGui::GetStyle().FramePadding.y;
    const int left = (W - panel.width) / 2;
    const int top = kStrip + int((float(H) - float(panel.height) - title_h) / 2 + title_h);
    std::vector<uint32_t> before, after;
    int ow, oh;
    ASSERT_TRUE(window.capture(before, ow, oh));
    press(left + 100, top + 47 + 9);
    ASSERT_TRUE(window.capture(after, ow, oh));
    int changed = 0;  // below the box, where the list drops down
    for (int y = top + 47 + 22; y < top + 47 + 60; ++y)
        for (int x = left + 40; x < left + 290; ++x) changed += before[size_t(y) * ow + x] != after[size_t(y) * ow + x];
    EXPECT_GT(changed, 500) << "the list did not open";
    seen.clear();
    // The second entry: rows of the dialog font's height plus the item spacing, below the box.
    const float font_h = ImGuiLayer::dialog_text_scale(1.0f) * window.ui().font_size();
    press(left + 100, top + 47 + 18 + int(ImGui::GetStyle().WindowPadding.y + 1.5f * (font_h + ImGui::GetStyle().ItemSpacing.y)));
    bool picked = false;
    for (const Event& e : seen)
        if (e.type == EventType::DialogSet && e.id == 1) picked = e.delta == 1;
    EXPECT_TRUE(picked) << "no pick of IPA明朝 came back";
}

// Where the dark text pixels of the output lie within a rectangle.
struct Ink {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    int height() const { return bottom - top + 1; }
    int width() const { return right - left + 1; }
};

Ink ink(const std::vector<uint32_t>& out, int ow, int x0, int y0, int x1, int y1) {
    Ink k;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint32_t p = out[size_t(y) * size_t(ow) + size_t(x)];
            const int lum = (int((p >> 16) & 0xFF) * 3 + int((p >> 8) & 0xFF) * 6 + int(p & 0xFF)) / 10;
            if (lum >= 100) continue;
            k.left = std::min(k.left, x), k.right = std::max(k.right, x);
            k.top = std::min(k.top, y), k.bottom = std::max(k.bottom, y);
        }
    return k;
}

// The stretches of ink along a row band, left to right, parted by gaps of at
// least `gap` empty columns.
std::vector<Ink> ink_runs(const std::vector<uint32_t>& out, int ow, int x0, int y0, int x1, int y1, int gap) {
    std::vector<Ink> runs;
    int empty = gap;
    for (int x = x0; x < x1; ++x) {
        const Ink col = ink(out, ow, x, y0, x + 1, y1);
        if (col.right < 0) {
            ++empty;
            continue;
        }
        if (empty >= gap) runs.emplace_back();
        empty = 0;
        Ink& r = runs.back();
        r.left = std::min(r.left, x), r.right = x;
        r.top = std::min(r.top, col.top), r.bottom = std::max(r.bottom, col.bottom);
    }
    return runs;
}

PanelControl panel_control(PanelKind kind, const char* text, int16_t x, int16_t y, int16_t w, int16_t h) {
    PanelControl c;
    c.kind = kind;
    c.text = text;
    c.x = x, c.y = y, c.w = w, c.h = h;
    return c;
}

// The option dialog's labels were laid out for a narrower face than the one
// shown: each is drawn at the dialog's own size, running on into free room
// rather than shrinking, the tabs share their strip by their labels' widths,
// and a label never runs into the control beside it.
TEST_F(SdlWindowTest, DialogLabelsKeepTheirSizeAndTheirRoom) {
    DialogPanel panel;
    panel.name = "OPTION";
    panel.caption = "設定";
    panel.width = 371;
    panel.height = 300;
    const char* long_label = "前回終了時のモード";
    const PanelControl controls[] = {
        panel_control(PanelKind::Group, "起動時の表示モード", 18, 20, 158, 48),    // 0
        panel_control(PanelKind::Radio, long_label, 36, 39, 122, 18),              // 1: its rectangle as laid out
        panel_control(PanelKind::Radio, long_label, 36, 80, 320, 18),              // 2: room to spare
        panel_control(PanelKind::Static, "Ｇｒｅｅｎ", 36, 110, 60, 18),            // 3
        panel_control(PanelKind::Static, "淡", 92, 110, 18, 18),                   // 4
        panel_control(PanelKind::Tab, "システム", 10, 150, 60, 20),                 // 5
        panel_control(PanelKind::Tab, "メッセージウィンドウ", 70, 150, 120, 20),
        panel_control(PanelKind::Tab, "サウンド", 190, 150, 56, 20),
        panel_control(PanelKind::Tab, "バージョン情報", 246, 150, 86, 20),
        panel_control(PanelKind::Tab, "表示", 332, 150, 30, 20),                    // 9
        panel_control(PanelKind::Static, "表示", 36, 200, 100, 18),                 // 10: the tab's text, free
        // 11, 12: DISCERROR's text over its group box, laid out for two lines of a 12-pixel face
        panel_control(PanelKind::Static,
                      "ゲームディスクを入れて［ディスクを確認する］ボタンを押すか、［終了する］ボタンを押してゲームを終了して下さい。",
                      11, 228, 292, 36),
        panel_control(PanelKind::Group, "※ ご注意 ※", 8, 260, 294, 38),
    };
    for (const PanelControl& c : controls) panel.controls[size_t(panel.count++)] = c;
    window.set_dialog(&panel);
    for (int i = 0; i < 20; ++i) {
        Event e;
        while (window.poll_event(e)) {
        }
        window.render();
        window.wait_event(5);
    }
    std::vector<uint32_t> out;
    int ow, oh;
    ASSERT_TRUE(window.capture(out, ow, oh));
    const float title_h = ImGuiLayer::dialog_text_scale(1.0f) * window.ui().font_size() + 2 * ImGui::GetStyle().FramePadding.y;
    const int left = (W - panel.width) / 2;
    const int top = kStrip + int((float(H) - float(panel.height) - title_h) / 2 + title_h);
    auto at = [&](int x0, int y0, int x1, int y1) { return ink(out, ow, left + x0, top + y0, left + x1, top + y1); };
    const int circle = int(ImGui::GetFrameHeight()) + 1;  // the radio's circle comes before its label

    const Ink narrow = at(36 + circle, 39, 176, 39 + 18), wide = at(36 + circle, 80, 356, 80 + 18);
    ASSERT_GT(wide.width(), 40) << "the label is drawn";
    EXPECT_EQ(narrow.height(), wide.height()) << "the long label in its own rectangle is not shrunk";
    EXPECT_NEAR(narrow.width(), wide.width(), 1);
    EXPECT_LT(narrow.right, left + 176) << "and stays inside its group box";

    // Ｇｒｅｅｎ and 淡 apart: the last stretch of ink on their row is 淡 alone, at its place.
    const std::vector<Ink> row = ink_runs(out, ow, left + 36, top + 110, left + 120, top + 110 + 18, 3);
    ASSERT_GE(row.size(), 2u) << "Ｇｒｅｅｎ runs into 淡";
    EXPECT_GE(row.back().left, left + 92) << "淡 is where it was placed";
    EXPECT_LT(row.back().width(), 19) << "淡 stands alone";

    const Ink free_text = at(36, 200, 136, 200 + 18);
    const std::vector<Ink> tabs = ink_runs(out, ow, left + 10, top + 150, left + 371, top + 150 + 20, 5);
    ASSERT_FALSE(tabs.empty());
    const Ink tab_text = tabs.back();
    ASSERT_GT(free_text.width(), 10);
    EXPECT_EQ(tab_text.height(), free_text.height()) << "the last tab's label is drawn at the dialog's size";
    EXPECT_NEAR(tab_text.width(), free_text.width(), 2) << "and whole";
    // The two lines hold the whole text: nothing runs on into a third line under the group's title.
    EXPECT_GT(at(11, 228, 303, 228 + 24).width(), 250) << "the text is drawn";
    EXPECT_LT(at(11, 228 + 26, 80, 228 + 32).width(), 1) << "a third line runs into the group box below";
    const Ink first_tab = at(10, 150, 80, 150 + 20);
    EXPECT_GE(first_tab.left, left + 10) << "the strip keeps its left end";
}

}  // namespace
}  // namespace q
