/*
 * Shows one message box in its own SDL window and turns the player's answer into a process exit
 * status. The box program parses its arguments into a BoxRequest, and a BoxWindow built on the
 * stack opens, runs until answered and cleans up in its destructor. open() has to succeed before
 * run() is called, since the loop draws with the window, renderer, font and wrapped lines made
 * there. Keys are answered in handle(), mouse clicks in draw() through ImGui's buttons; both set
 * answer_, which ends the loop.
 */
#include "platform/sdl/box_window.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/log.h"
#include "platform/sdl/imgui_setup.h"
#include "platform/sdl/x11_window.h"

namespace q {
namespace {

constexpr float kFontPx = 14.0f;
constexpr float kPad = 16.0f;
constexpr float kButtonW = 96.0f, kButtonH = 26.0f, kButtonGap = 10.0f;
constexpr float kMaxTextW = 600.0f, kMinW = 240.0f;
constexpr float kLineSpacing = 1.35f;  // of the font size: Japanese lines need room between them

// One index serves labels, answers, the focus and press(). The defaults describe the plain OK box,
// and entries from count onwards are not used.
struct Buttons {
    int count = 1;
    const char* labels[2] = {"OK", nullptr};
    BoxAnswer answers[2] = {BoxAnswer::Ok, BoxAnswer::Ok};
    BoxAnswer cancel = BoxAnswer::Ok;  // Esc and the close button
};

// Yes has to stay at index 0 and No at index 1, because the Y and N keys press those indices.
Buttons buttons_of(BoxButtons b) {
    Buttons out;
    if (b == BoxButtons::YesNo) {
        out.count = 2;
        out.labels[0] = "はい(Y)";
        out.labels[1] = "いいえ(N)";
        out.answers[0] = BoxAnswer::Yes;
        out.answers[1] = BoxAnswer::No;
        out.cancel = BoxAnswer::No;
    }
    return out;
}

// A Windows-like box: black text on the face colour, grey buttons, the focused
// one with the accent border.
void apply_style() {
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowPadding = ImVec2(0, 0);
    style.WindowBorderSize = 0.0f;
    style.FrameBorderSize = 1.0f;
    style.FrameRounding = 0.0f;
    ImVec4* c = style.Colors;
    c[ImGuiCol_WindowBg] = ImVec4(0.94f, 0.94f, 0.94f, 1);
    c[ImGuiCol_Text] = ImVec4(0, 0, 0, 1);
    c[ImGuiCol_Button] = ImVec4(0.88f, 0.88f, 0.88f, 1);
    c[ImGuiCol_ButtonHovered] = ImVec4(0.90f, 0.95f, 0.99f, 1);
    c[ImGuiCol_ButtonActive] = ImVec4(0.80f, 0.89f, 0.97f, 1);
    c[ImGuiCol_Border] = ImVec4(0.68f, 0.68f, 0.68f, 1);
}

// Code points of UTF-8 text (malformed bytes skipped).
template <class Each>
void each_code_point(std::string_view s, Each each) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length: 0xE3 >> 4 is 14, so three bytes. A continuation
        // byte matches no pattern and gives 0, as does a byte that cannot start a sequence.
        const int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        // A sequence cut off by the end of the text is passed over byte by byte, so the reads
        // below stay inside the string.
        if (n == 0 || i + size_t(n) > s.size()) {
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits, then each further byte adds six. E3 81 82
        // gives 3, then 0xC1, then 0x3042.
        unsigned cp = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
        each(cp);
        i += size_t(n);
    }
}

// Says on stderr which characters the interface face cannot draw (they would
// show as '?'), so that a box that does not read is never silent about it.
void report_missing_glyphs(ImFont* font, const std::string& text) {
    std::string missing;
    each_code_point(text, [&](unsigned cp) {
        // Control characters such as line breaks need no glyph, and code points above 0xFFFF may
        // not fit an ImWchar. The lookup without fallback returns null for a missing glyph, where
        // the ordinary one would hand back the substitute.
        if (cp < 0x20 || cp > 0xFFFF || font->FindGlyphNoFallback(ImWchar(cp))) return;
        char hex[12];
        std::snprintf(hex, sizeof hex, " U+%04X", cp);
        // A character that occurs several times is listed once. Entries have four digits each, so
        // one cannot match as the beginning of another.
        if (missing.find(hex) == std::string::npos) missing += hex;
    });
    if (!missing.empty()) log_line("the message box's font has no glyph for" + missing);
}

class BoxWindow {
public:
    explicit BoxWindow(const BoxRequest& r) : request_(r), buttons_(buttons_of(r.buttons)) {}
    // Also covers an open() that failed halfway, which leaves what it made for close() to release.
    ~BoxWindow() { close(); }

    bool open();
    std::optional<BoxAnswer> run();

private:
    void close();
    void measure(float& w, float& h);
    void place(int w, int h);
    bool handle(const SDL_Event& e);  // true when the box is answered
    void draw();
    void press(int index) { answer_ = buttons_.answers[index]; }

    // A reference, not a copy: the request has to outlive the box.
    const BoxRequest& request_;
    Buttons buttons_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    ImGuiLayer ui_;
    // Set once SDL's video subsystem has started, so that close() ends it just when open() began
    // it.
    bool video_ = false;
    std::vector<std::string> lines_;  // the text wrapped to the box
    float text_w_ = 0, text_h_ = 0;
    int focus_ = 0;
    std::optional<BoxAnswer> answer_;
};

// Logs the reason and returns false at the first step that fails. The font needs the renderer,
// measuring needs the font, and placing needs the measured size, so these steps cannot change
// order.
bool BoxWindow::open() {
    SDL_SetHint("SDL_X11_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG");
    // The click that brings the window to the front also reaches the button under it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log_line(std::string("cannot show the message box: ") + SDL_GetError());
        return false;
    }
    video_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // The driver's name is known only after the video subsystem has started, and the hint has to
    // be set before the renderer takes the window's surface.
    if (driver && std::strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Created hidden at a provisional size, so that the player does not see it jump when place()
    // gives it the measured one.
    window_ = SDL_CreateWindow(request_.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, int(kMinW),
                               120, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    // A small window of text: SDL's own renderer draws it without waking a GPU
    // driver (or llvmpipe's threads).
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_ && window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!window_ || !renderer_) {
        log_line(std::string("cannot show the message box: ") + SDL_GetError());
        return false;
    }
    // The button labels are included so that the font is asked for their characters too. The
    // string has to stay alive while font.extra_text points into it.
    std::string glyphs = request_.caption + request_.text;
    for (int i = 0; i < buttons_.count; ++i) glyphs += buttons_.labels[i];
    UiFontOptions font;
    font.size_px = kFontPx;
    font.extra_text = glyphs.c_str();
    if (Status made = ui_.create(window_, renderer_, font); !made) {
        log_line("cannot show the message box: " + made.message());
        return false;
    }
    apply_style();
    // measure() reads glyph widths before the first frame, so the atlas has to be built by now.
    ImGui::GetIO().Fonts->Build();
    if (!ui_.has_japanese_font()) log_line("no Japanese font is installed: the message box cannot show its text");
    else report_missing_glyphs(ImGui::GetIO().FontDefault, request_.text + request_.caption);
    float w, h;
    measure(w, h);
    // Rounded up, so that a fraction of a unit is not cut from the text or the padding.
    place(int(std::ceil(w)), int(std::ceil(h)));
    set_legacy_title(window_, request_.caption.c_str());
    set_transient_for(window_, request_.owner);
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    return true;
}

// Releases in reverse order of creation: the ImGui layer uses the renderer, and the renderer
// belongs to the window. Clearing the pointers and the flag keeps a second call from releasing
// them twice.
void BoxWindow::close() {
    ui_.destroy();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_ = false;
}

// The text broken into lines at its line breaks and wrapped at kMaxTextW
// (logical units); the buttons go below it.
void BoxWindow::measure(float& w, float& h) {
    ImFont* font = ImGui::GetIO().FontDefault;
    const float size = ui_.font_size();
    const float scale = size / font->FontSize;  // wrap widths are in the font's own units
    lines_.clear();
    text_w_ = 0;
    const std::string& text = request_.text;
    // The test is <= so that an empty text still makes one line and a final line break makes an
    // empty last one: "a\n" gives "a" and "".
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const char* s = text.c_str() + start;
        const char* e = text.c_str() + end;
        do {
            const char* cut = s == e ? e : font->CalcWordWrapPositionA(scale, s, e, kMaxTextW);
            if (cut == s && s != e) cut = s + 1;  // never an empty piece
            lines_.emplace_back(s, cut);
            text_w_ = std::max(text_w_, font->CalcTextSizeA(size, FLT_MAX, 0, s, cut).x);
            s = cut;
            while (s < e && *s == ' ') ++s;
        } while (s < e);
        start = end + 1;
    }
    text_h_ = float(lines_.size()) * size * kLineSpacing;
    const float buttons_w = float(buttons_.count) * kButtonW + float(buttons_.count - 1) * kButtonGap;
    // Two buttons need 2 * 96 + 10 + 32 = 234, so a short yes/no box takes the minimum width of
    // 240.
    w = std::max({kMinW, text_w_ + 2 * kPad, buttons_w + 2 * kPad});
    // With a font size of 14, one line of text gives 16 + 18.9 + 16 + 26 + 16 = 92.9, which open()
    // rounds up to 93.
    h = kPad + text_h_ + kPad + kButtonH + kPad;
}

// Centred on the owner when it is known, else on the display.
void BoxWindow::place(int w, int h) {
    SDL_SetWindowSize(window_, w, h);
    // An owner at x 100 and 640 wide puts a box 240 wide at 100 + (640 - 240) / 2 = 300.
    if (request_.over_owner && request_.owner_w > 0 && request_.owner_h > 0)
        SDL_SetWindowPosition(window_, request_.owner_x + (request_.owner_w - w) / 2,
                              request_.owner_y + (request_.owner_h - h) / 2);
    else
        SDL_SetWindowPosition(window_, int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED));
}

bool BoxWindow::handle(const SDL_Event& e) {
    // ImGui sees the event first, because mouse clicks are not handled below but by the buttons in
    // the next draw().
    ui_.process_event(e);
    if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
        answer_ = buttons_.cancel;
        return true;
    }
    if (e.type != SDL_KEYDOWN) return false;
    switch (e.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE: press(focus_); break;
        case SDLK_ESCAPE: answer_ = buttons_.cancel; break;
        case SDLK_y:
            // A box with a single button ignores Y and N.
            if (buttons_.count == 2) press(0);
            break;
        case SDLK_n:
            if (buttons_.count == 2) press(1);
            break;
        case SDLK_TAB:
        case SDLK_LEFT:
        // With two buttons, forward and backward both mean the other one, so the keys share a
        // step; with one, (0 + 1) % 1 leaves the focus at 0.
        case SDLK_RIGHT: focus_ = (focus_ + 1) % buttons_.count; break;
        default: break;
    }
    return answer_.has_value();
}

// Draws the whole box anew and also takes mouse input: ImGui reports a click while the button is
// being submitted, so answer_ may be set on return. ImGui's own keyboard navigation is off, as
// handle() moves the focus and presses by key.
void BoxWindow::draw() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Matches the style's window background, 0.94 of 255 being about 240.
    SDL_SetRenderDrawColor(renderer_, 240, 240, 240, 255);
    SDL_RenderClear(renderer_);
    ui_.begin_frame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(float(ww), float(wh)));
    ImGui::Begin("##box", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float line_h = ui_.font_size() * kLineSpacing;
    for (size_t i = 0; i < lines_.size(); ++i)
        dl->AddText(ImVec2(kPad, kPad + float(i) * line_h), ImGui::GetColorU32(ImGuiCol_Text), lines_[i].c_str());
    const float buttons_w = float(buttons_.count) * kButtonW + float(buttons_.count - 1) * kButtonGap;
    // Counted from the bottom edge, where measure() reserved the button row and its padding.
    const float y = float(wh) - kPad - kButtonH;
    for (int i = 0; i < buttons_.count; ++i) {
        // The row is centred as a whole: in a window 240 wide, two buttons start at 19 and 125.
        ImGui::SetCursorPos(ImVec2((float(ww) - buttons_w) / 2 + float(i) * (kButtonW + kButtonGap), y));
        const bool focused = i == focus_;
        if (focused) {
            ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 2.0f);
            ImGui::PushStyleColor(ImGuiCol_Border, IM_COL32(0, 120, 215, 255));
        }
        if (ImGui::Button(buttons_.labels[i], ImVec2(kButtonW, kButtonH))) press(i);
        if (focused) {
            ImGui::PopStyleColor();
            ImGui::PopStyleVar();
        }
    }
    ImGui::End();
    ui_.end_frame();
    SDL_RenderPresent(renderer_);
}

// Frames are drawn only after something happened (and once more, for ImGui to
// settle hover and press states): an open box costs nothing while it waits.
std::optional<BoxAnswer> BoxWindow::run() {
    int frames_due = 2;
    while (!answer_) {
        SDL_Event e;
        // The short wait lets the second frame follow soon after the first; with no frame due, the
        // loop just wakes once a second.
        if (SDL_WaitEventTimeout(&e, frames_due > 0 ? 15 : 1000)) {
            // Queued events are drained before drawing, so a burst of mouse moves does not cost a
            // frame per event.
            do {
                if (handle(e)) return answer_;
                frames_due = 2;
            } while (SDL_PollEvent(&e));
        }
        if (frames_due > 0) {
            draw();
            --frames_due;
        }
    }
    return answer_;
}

// Accepts a decimal number that fills the whole string: "12x" stops at the x and fails. The empty
// string is refused first, since strtoll would end at its terminator and it would pass as 0.
bool parse_int(const char* s, long long& out) {
    if (!s || !*s) return false;
    char* end = nullptr;
    out = std::strtoll(s, &end, 10);
    return end && *end == '\0';
}

}  // namespace

// These words have to stay the same as those parse_box_arguments accepts.
std::string box_buttons_word(BoxButtons buttons) { return buttons == BoxButtons::YesNo ? "yesno" : "ok"; }

// BUTTONS OWNER X Y W H CAPTION TEXT (W 0: not over the owner).
bool parse_box_arguments(int argc, const char* const* argv, BoxRequest& out) {
    // Here argv starts at BUTTONS, after the program name and the flag. On failure, out may
    // already be partly filled.
    if (argc != 8) return false;
    const std::string_view buttons = argv[0];
    if (buttons != "ok" && buttons != "yesno") return false;
    out.buttons = buttons == "yesno" ? BoxButtons::YesNo : BoxButtons::Ok;
    long long v[5];
    for (int i = 0; i < 5; ++i)
        if (!parse_int(argv[1 + i], v[i])) return false;
    // A negative number would turn into a huge window id in the unsigned field.
    if (v[0] < 0) return false;
    out.owner = uint64_t(v[0]);
    out.owner_x = int(v[1]);
    out.owner_y = int(v[2]);
    out.owner_w = int(v[3]);
    out.owner_h = int(v[4]);
    out.over_owner = out.owner_w > 0 && out.owner_h > 0;
    out.caption = argv[6];
    out.text = argv[7];
    return true;
}

// The box refers to the request throughout, which works because run() returns before this function
// does.
std::optional<BoxAnswer> show_box_window(const BoxRequest& request) {
    BoxWindow box(request);
    if (!box.open()) return std::nullopt;
    return box.run();
}

int run_box_program(int argc, const char* const* argv) {
    BoxRequest request;
    // Testing argc first keeps argc - 2 from going negative. The status 2 returned for bad
    // arguments differs from those for an answer and for a box not shown.
    if (argc < 2 || !parse_box_arguments(argc - 2, argv + 2, request)) {
        log_line("usage: quelon34 --message-box ok|yesno OWNER X Y W H CAPTION TEXT");
        return 2;
    }
    std::optional<BoxAnswer> answer = show_box_window(request);
    // The box has been destroyed by now, so its window and renderer are gone before SDL shuts
    // down.
    SDL_Quit();
    if (!answer) return kBoxExitNotShown;
    switch (*answer) {
        case BoxAnswer::Yes: return kBoxExitYes;
        case BoxAnswer::No: return kBoxExitNo;
        case BoxAnswer::Ok: break;
    }
    return kBoxExitOk;
}

}  // namespace q
