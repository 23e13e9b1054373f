#include "platform/sdl/imgui_setup.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/fonts/font_lookup.h"

namespace q {
namespace {

constexpr const char* kDialogFace = "ＭＳ Ｐゴシック";

// The Japanese set (kana, half-width forms, common kanji), the general
// punctuation and symbol blocks used by menus, and the glyphs of `extra`.
void build_ranges(const char* extra, ImVector<ImWchar>& ranges) {
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(ImGui::GetIO().Fonts->GetGlyphRangesJapanese());
    static const ImWchar kSymbols[] = {0x2000, 0x206F, 0x2190, 0x21FF, 0x25A0, 0x25FF, 0};
    builder.AddRanges(kSymbols);
    if (extra) builder.AddText(extra);
    ranges.clear();
    builder.BuildRanges(&ranges);
}

bool readable(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

}  // namespace

Status ImGuiLayer::create(SDL_Window* window, SDL_Renderer* renderer, const UiFontOptions& font) {
    destroy();
    IMGUI_CHECKVERSION();
    window_ = window;
    renderer_ = renderer;
    context_ = ImGui::CreateContext();
    use();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the interface is saved between runs
    io.LogFilename = nullptr;
    ImGui::StyleColorsLight();
    io.UserData = this;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;  // the game's cursor and its hiding stay
    io.ImeSetInputScreenPosFn = on_caret_moved;
    if (!ImGui_ImplSDL2_InitForSDLRenderer(window) || !ImGui_ImplSDLRenderer_Init(renderer)) {
        destroy();
        return Error{"cannot set up the interface for the window"};
    }
    font_px_ = font.size_px;
    extra_text_ = font.extra_text ? font.extra_text : "";
    build_fonts(pixel_scale(), 1.0f);
    return {};
}

float ImGuiLayer::dialog_text_scale(float scale) { return std::clamp(scale, 0.75f, 3.0f) * 0.9f; }

// The interface's font at its own size (menu strip, message boxes) and the
// dialogs' font at the frame's scale, both at the output's pixel density.
void ImGuiLayer::build_fonts(float pixel_scale, float frame_scale) {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    built_pixel_scale_ = pixel_scale;
    built_frame_scale_ = frame_scale;
    frame_font_ = nullptr;
    dialog_font_ = nullptr;
    frame_font_px_ = font_px_;
    ImFont* base = nullptr;
    FaceFile file;
    font_path_.clear();
    if (FontLookup().interface_face(file) && readable(file.path)) {
        if (glyph_ranges_.empty()) build_ranges(extra_text_.empty() ? nullptr : extra_text_.c_str(), glyph_ranges_);
        ImFontConfig config;
        config.FontNo = file.index;
        config.OversampleH = 1;
        config.PixelSnapH = true;
        base = io.Fonts->AddFontFromFileTTF(file.path.c_str(), font_px_ * pixel_scale, &config, glyph_ranges_.Data);
        if (base) {
            font_path_ = file.path;
            const float frame_px = font_px_ * dialog_text_scale(frame_scale);
            frame_font_ = io.Fonts->AddFontFromFileTTF(file.path.c_str(), frame_px * pixel_scale, &config,
                                                       glyph_ranges_.Data);
            if (frame_font_) frame_font_px_ = frame_px;
            add_dialog_font(frame_px * pixel_scale, config);
        }
    }
    if (!base) base = io.Fonts->AddFontDefault();
    if (!frame_font_) frame_font_ = base;
    io.FontDefault = base;
    io.FontGlobalScale = 1.0f / pixel_scale;
}

// The dialogs' face, looked up as the engine looks up a Windows face name;
// none when it resolves to the file the frame font already uses.
void ImGuiLayer::add_dialog_font(float px, const ImFontConfig& config) {
    FaceFile file;
    FaceMatch match;
    if (!FontLookup().resolve(kDialogFace, 400, file, match) || !readable(file.path)) return;
    if (file.path == font_path_ && file.index == config.FontNo) return;
    ImFontConfig c = config;
    c.FontNo = file.index;
    dialog_font_ = ImGui::GetIO().Fonts->AddFontFromFileTTF(file.path.c_str(), px, &c, glyph_ranges_.Data);
}

void ImGuiLayer::set_frame_scale(float scale) {
    if (!context_ || scale <= 0) return;
    const float want = std::round(std::clamp(scale, 0.75f, 3.0f) * 20.0f) / 20.0f;
    const float ps = pixel_scale();
    if (want == asked_frame_scale_ && ps == built_pixel_scale_) return;
    asked_frame_scale_ = want;
    use();
    ImGui_ImplSDLRenderer_DestroyFontsTexture();
    // A large scale on a dense display can ask for an atlas larger than the
    // renderer's textures: the dialogs' font is then made smaller (and drawn
    // somewhat enlarged) until it fits.
    SDL_RendererInfo info{};
    const bool limits = SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 &&
                        info.max_texture_height > 0;
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    for (float s = want;; s = std::max(1.0f, s * 0.75f)) {
        build_fonts(ps, s);
        atlas.Build();
        const bool fits = !limits || (atlas.TexWidth <= info.max_texture_width && atlas.TexHeight <= info.max_texture_height);
        if (fits || s <= 1.0f) break;
    }
    ImGui_ImplSDLRenderer_CreateFontsTexture();
}

void ImGuiLayer::destroy() {
    if (!context_) return;
    use();
    if (ImGui::GetIO().BackendRendererUserData) ImGui_ImplSDLRenderer_Shutdown();
    if (ImGui::GetIO().BackendPlatformUserData) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
    context_ = nullptr;
    glyph_ranges_.clear();
    font_path_.clear();
    frame_font_ = nullptr;
    dialog_font_ = nullptr;
    built_pixel_scale_ = built_frame_scale_ = 0;
    asked_frame_scale_ = 1.0f;
}

void ImGuiLayer::use() const { ImGui::SetCurrentContext(context_); }

// Output pixels per window unit (2 on a high-density display).
float ImGuiLayer::pixel_scale() const {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ww <= 0 || ow <= 0) return 1.0f;
    float s = float(ow) / float(ww);
    return s < 1.0f ? 1.0f : s;
}

// The pointer as the window's own events place it. The SDL backend asks for the
// global pointer position, which some X servers report late.
void ImGuiLayer::track_pointer(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            pointer_known_ = true, pointer_x_ = float(e.motion.x), pointer_y_ = float(e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            pointer_known_ = true, pointer_x_ = float(e.button.x), pointer_y_ = float(e.button.y);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) pointer_known_ = false;
            break;
        default: break;
    }
}

// A release of a key pressed since the last frame began is kept for the frame
// after; so is any key event behind it, so that the order stays.
bool ImGuiLayer::defer_key_release(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
    const int sc = int(e.key.keysym.scancode);
    const bool in_range = sc >= 0 && sc < SDL_NUM_SCANCODES;
    const bool early = e.type == SDL_KEYUP && in_range && pressed_in_frame_[size_t(sc)];
    if (!early && deferred_count_ == 0) {
        if (e.type == SDL_KEYDOWN && in_range) pressed_in_frame_[size_t(sc)] = true;
        return false;
    }
    if (deferred_count_ == kMaxDeferred) return false;  // more than a frame can hold: as it comes
    deferred_[size_t(deferred_count_++)] = e;
    return true;
}

// The backend takes the modifiers from SDL's state, which is already that of
// the newest event SDL read; the event's own are those of its moment.
void ImGuiLayer::set_modifiers(uint16_t mod) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeyShift = (mod & KMOD_SHIFT) != 0;
    io.KeyCtrl = (mod & KMOD_CTRL) != 0;
    io.KeyAlt = (mod & KMOD_ALT) != 0;
    io.KeySuper = (mod & KMOD_GUI) != 0;
}

bool ImGuiLayer::process_event(const SDL_Event& e) {
    if (!context_) return false;
    use();
    track_pointer(e);
    if (e.type == SDL_MOUSEBUTTONDOWN) pressed_since_frame_ = true;
    if (!defer_key_release(e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) set_modifiers(e.key.keysym.mod);
    }
    ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL: return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
        default: return false;
    }
}

void ImGuiLayer::begin_frame() {
    use();
    // What the last frame held back comes now, one press and release per frame.
    pressed_in_frame_.fill(false);
    press_shown_ = pressed_since_frame_;  // the next frame shows its release
    pressed_since_frame_ = false;
    const int held_back = deferred_count_;
    deferred_count_ = 0;
    for (int i = 0; i < held_back; ++i) {
        const SDL_Event e = deferred_[size_t(i)];
        if (defer_key_release(e)) continue;
        ImGui_ImplSDL2_ProcessEvent(&e);
        set_modifiers(e.key.keysym.mod);
    }
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The SDL backend reads the drawable size of OpenGL windows; take the
    // renderer's own output size so that high-density displays stay sharp.
    float s = pixel_scale();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplayFramebufferScale = ImVec2(s, s);
    if (pointer_known_) io.MousePos = ImVec2(pointer_x_, pointer_y_);
    ImGui::NewFrame();
}

void ImGuiLayer::end_frame() {
    use();
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

bool ImGuiLayer::wants_mouse() const {
    if (!context_) return false;
    use();
    return ImGui::GetIO().WantCaptureMouse;
}

bool ImGuiLayer::pointer_over_text() const {
    if (!context_) return false;
    use();
    return ImGui::GetMouseCursor() == ImGuiMouseCursor_TextInput;
}

bool ImGuiLayer::wants_text_input() const {
    if (!context_) return false;
    use();
    return ImGui::GetIO().WantTextInput;
}

// Called by ImGui at the end of a frame when the caret of the active edit field
// moved; `y` is the top of its line.
void ImGuiLayer::on_caret_moved(int x, int y) {
    auto* self = static_cast<ImGuiLayer*>(ImGui::GetIO().UserData);
    if (!self) return;
    self->caret_known_ = true;
    self->caret_x_ = float(x);
    self->caret_y_ = float(y);
}

bool ImGuiLayer::caret(float& x, float& y) const {
    x = caret_x_;
    y = caret_y_;
    return caret_known_;
}

bool ImGuiLayer::wants_keyboard() const {
    if (!context_) return false;
    use();
    return ImGui::GetIO().WantCaptureKeyboard;
}

}  // namespace q
