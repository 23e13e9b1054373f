/*
 * Runs a fixed-layout dialog in its own SDL window: the SDL renderer draws the picture, and ImGui
 * draws the text line, buttons and message boxes over it. open() creates the window hidden; the
 * picture, text and button setters store state that the next frame reads. wait_button() and
 * message() each loop over pump(), which turns events into key and close flags, and draw_frame(),
 * which uses up the key flags and reports a pressed button. The ImGui layer is made late, by
 * show() or message(), and close() releases everything in reverse order of dependency.
 */
#include "platform/sdl/sdl_dialog_window.h"

#include <imgui.h>

#include <string>

#include "platform/sdl/sdl_probe.h"

namespace q {
namespace {

constexpr float kFontPx = 12.0f;
constexpr uint32_t kTextColour = 0xFF000000;

// The input has alpha in its top byte, while IM_COL32 takes red first: 0xFF2864D2 becomes
// IM_COL32(40, 100, 210, 255).
ImU32 imgui_colour(uint32_t argb) {
    return IM_COL32((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, (argb >> 24) & 0xFF);
}

ImVec2 at(const DialogRect& r) { return ImVec2(float(r.x), float(r.y)); }

// The sign of a message box: a yellow triangle with "!" or a blue disc with "i".
void draw_icon(DialogIcon icon, ImVec2 centre, float size) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float h = size / 2;
    const char* mark = icon == DialogIcon::Warning ? "!" : "i";
    if (icon == DialogIcon::Warning) {
        dl->AddTriangleFilled(ImVec2(centre.x, centre.y - h), ImVec2(centre.x + h, centre.y + h),
                              ImVec2(centre.x - h, centre.y + h), IM_COL32(250, 200, 30, 255));
        dl->AddTriangle(ImVec2(centre.x, centre.y - h), ImVec2(centre.x + h, centre.y + h),
                        ImVec2(centre.x - h, centre.y + h), IM_COL32(120, 90, 0, 255));
    } else {
        dl->AddCircleFilled(centre, h, IM_COL32(40, 100, 210, 255));
    }
    ImVec2 ts = ImGui::CalcTextSize(mark);
    // The triangle is wider at the bottom, so its mark sits a quarter of h lower: 3.5 pixels at
    // size 28.
    dl->AddText(ImVec2(centre.x - ts.x / 2, centre.y - ts.y / 2 + (icon == DialogIcon::Warning ? h / 4 : 0)),
                icon == DialogIcon::Warning ? IM_COL32(0, 0, 0, 255) : IM_COL32(255, 255, 255, 255), mark);
}

// Plain grey push buttons and boxes on the window colour.
void apply_style(uint32_t background) {
    ImGuiStyle& style = ImGui::GetStyle();
    style.FrameBorderSize = 1.0f;
    style.WindowBorderSize = 1.0f;
    style.FrameRounding = 0.0f;
    style.WindowRounding = 0.0f;
    style.WindowTitleAlign = ImVec2(0.0f, 0.5f);
    ImVec4* c = style.Colors;
    const ImVec4 face = ImGui::ColorConvertU32ToFloat4(imgui_colour(background));
    c[ImGuiCol_Text] = ImVec4(0, 0, 0, 1);
    c[ImGuiCol_TextDisabled] = ImVec4(0.55f, 0.55f, 0.55f, 1);
    c[ImGuiCol_Button] = ImVec4(0.88f, 0.88f, 0.88f, 1);
    c[ImGuiCol_ButtonHovered] = ImVec4(0.90f, 0.95f, 0.99f, 1);
    c[ImGuiCol_ButtonActive] = ImVec4(0.80f, 0.89f, 0.97f, 1);
    c[ImGuiCol_Border] = ImVec4(0.68f, 0.68f, 0.68f, 1);
    c[ImGuiCol_PopupBg] = face;
    c[ImGuiCol_WindowBg] = face;
    c[ImGuiCol_TitleBg] = ImVec4(1, 1, 1, 1);
    c[ImGuiCol_TitleBgActive] = ImVec4(1, 1, 1, 1);
    c[ImGuiCol_ModalWindowDimBg] = ImVec4(0, 0, 0, 0.15f);
}

}  // namespace

Status SdlDialogWindow::open(std::string_view title, const DialogLayout& layout) {
    close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Error{std::string("cannot open the display: ") + SDL_GetError()};
    // Set before anything else can fail, so that close() on the error paths below gives the
    // subsystem back.
    video_ready_ = true;
    if (sdl_video_shows_nothing()) {  // a window nobody sees would wait for a click for ever
        close();
        return Error{kNoDisplayText};
    }
    layout_ = layout;
    std::string t(title);
    window_ = SDL_CreateWindow(t.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, layout.width, layout.height,
                               SDL_WINDOW_HIDDEN);
    if (!window_) {
        // The message is copied before close(), whose SDL calls could replace the error text.
        Error e{std::string("cannot create the window: ") + SDL_GetError()};
        close();
        return e;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    // Without a usable accelerated driver the dialog still works, drawn in software.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        Error e{std::string("cannot draw into the window: ") + SDL_GetError()};
        close();
        return e;
    }
    return {};
}

void SdlDialogWindow::close() {
    // The interface uses the renderer and window, so it goes first. The texture goes before the
    // renderer, because destroying a renderer also frees its textures and would leave texture_
    // dangling.
    ui_.reset();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    shown_ = false;
    controls_shown_ = false;
    if (video_ready_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_ready_ = false;
}

void SdlDialogWindow::set_title(std::string_view title) {
    if (window_) SDL_SetWindowTitle(window_, std::string(title).c_str());
}

// Keeps a copy, so the caller's pixels are needed only during the call. A null pointer or an empty
// size removes the picture. The texture itself is remade by upload_picture() in the next frame.
void SdlDialogWindow::set_picture(const uint32_t* pixels, int width, int height) {
    if (!pixels || width <= 0 || height <= 0) {
        picture_.clear();
        picture_w_ = picture_h_ = 0;
    } else {
        picture_.assign(pixels, pixels + size_t(width) * size_t(height));
        picture_w_ = width;
        picture_h_ = height;
    }
    picture_dirty_ = true;
}

void SdlDialogWindow::set_text(std::string_view text) { text_ = std::string(text); }

void SdlDialogWindow::set_button_enabled(int index, bool enabled) {
    // An index outside the layout is ignored.
    if (index >= 0 && index < layout_.button_count) layout_.buttons[size_t(index)].enabled = enabled;
}

// The interface is made when the window is first shown, so that the font holds
// every character of the texts known by then.
bool SdlDialogWindow::ensure_ui(std::string_view more_text) {
    // The font is fixed once the interface exists, so more_text counts only in the call that
    // builds it.
    if (ui_) return true;
    if (!renderer_) return false;
    std::string glyphs = layout_.glyph_text + text_ + std::string(more_text) + SDL_GetWindowTitle(window_);
    for (int i = 0; i < layout_.button_count; ++i) glyphs += layout_.buttons[size_t(i)].label;
    UiFontOptions font;
    font.size_px = kFontPx;
    font.extra_text = glyphs.c_str();
    auto ui = std::make_unique<ImGuiLayer>();
    // ui_ stays empty on failure, so a later call tries again.
    if (!ui->create(window_, renderer_, font)) return false;
    // The style belongs to the current ImGui context, so this has to follow create().
    apply_style(layout_.background);
    ui_ = std::move(ui);
    return true;
}

void SdlDialogWindow::show() {
    if (!window_) return;
    ensure_ui("");
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    shown_ = true;
    controls_shown_ = true;
}

void SdlDialogWindow::upload_picture() {
    if (!picture_dirty_) return;
    // Cleared even if the texture cannot be made, so a failure is not repeated every frame; the
    // next set_picture() tries again.
    picture_dirty_ = false;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    if (picture_.empty()) return;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, picture_w_, picture_h_);
    // The pitch is in bytes: a picture 320 pixels wide has rows of 1280 bytes.
    if (texture_) SDL_UpdateTexture(texture_, nullptr, picture_.data(), picture_w_ * 4);
}

// Waits up to wait_ms for a first event, then drains the queue without waiting, so one frame
// answers a whole burst. The flags set here outlast the call: draw_frame() clears the keys, while
// a close request stays set until message() resets it.
bool SdlDialogWindow::pump(uint32_t wait_ms) {
    SDL_Event e;
    bool got = SDL_WaitEventTimeout(&e, int(wait_ms)) != 0;
    while (got) {
        if (ui_) ui_->process_event(e);
        if (e.type == SDL_QUIT) close_requested_ = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) close_requested_ = true;
        // Repeats are skipped, so a key held down to dismiss one box does not also answer the
        // next.
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_RETURN || k == SDLK_KP_ENTER) enter_pressed_ = true;
            if (k == SDLK_ESCAPE) escape_pressed_ = true;
        }
        got = SDL_PollEvent(&e) != 0;
    }
    return !close_requested_;
}

int SdlDialogWindow::draw_controls() {
    int pressed = -1;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // The text line, centred and clipped to its rectangle.
    const DialogRect& t = layout_.text;
    ImVec2 size = ImGui::CalcTextSize(text_.c_str());
    float x = float(t.x) + (float(t.w) - size.x) / 2;
    // Text that is too wide starts at the left edge and loses only its end. With t.x 10 and t.w
    // 200, a width of 120 gives x 50, while 260 would give -20 and is moved to 10.
    if (x < float(t.x)) x = float(t.x);
    dl->PushClipRect(ImVec2(float(t.x), float(t.y) - 2), ImVec2(float(t.x + t.w), float(t.y + t.h) + 4), true);
    dl->AddText(ImVec2(x, float(t.y) + (float(t.h) - size.y) / 2), imgui_colour(kTextColour), text_.c_str());
    dl->PopClipRect();

    for (int i = 0; i < layout_.button_count; ++i) {
        const DialogButton& b = layout_.buttons[size_t(i)];
        ImGui::SetCursorPos(at(b.rect));
        // The index keeps buttons with equal labels apart for ImGui.
        ImGui::PushID(i);
        if (!b.enabled) ImGui::BeginDisabled();
        // The default button carries the accent border.
        if (b.is_default) {
            ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 2.0f);
            ImGui::PushStyleColor(ImGuiCol_Border, IM_COL32(0, 120, 215, 255));
        }
        if (ImGui::Button(b.label.c_str(), ImVec2(float(b.rect.w), float(b.rect.h)))) pressed = i;
        if (b.is_default) {
            ImGui::PopStyleColor();
            ImGui::PopStyleVar();
        }
        if (!b.enabled) ImGui::EndDisabled();
        ImGui::PopID();
        // Enter and Escape act for the default and cancel buttons, but not while a box is open, as
        // they then belong to the box. If several buttons match in one frame, the last one wins.
        if (b.enabled && !box_.open && ((b.is_default && enter_pressed_) || (b.is_cancel && escape_pressed_)))
            pressed = i;
    }
    return pressed;
}

void SdlDialogWindow::draw_box() {
    const char* id = "##message";
    std::string title = box_.caption + id;
    // Opens the popup in the box's first frame; later frames find it open already.
    if (!ImGui::IsPopupOpen(title.c_str())) ImGui::OpenPopup(title.c_str());
    ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(vp->Size.x / 2, vp->Size.y / 2), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    const float max_w = vp->Size.x - 16;
    ImGui::SetNextWindowSizeConstraints(ImVec2(160, 0), ImVec2(max_w, vp->Size.y - 16));
    // When this returns false, EndPopup() must not be called, hence the early return.
    if (!ImGui::BeginPopupModal(title.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove))
        return;
    const float icon = 28.0f;
    ImVec2 start = ImGui::GetCursorScreenPos();
    draw_icon(box_.icon, ImVec2(start.x + icon / 2, start.y + icon / 2), icon);
    ImGui::Dummy(ImVec2(icon, icon));
    ImGui::SameLine(0, 10);
    // The wrap position is measured from the window's left edge. A 400-pixel viewport gives max_w
    // 384 and wraps at 360, which leaves room on the right.
    ImGui::PushTextWrapPos(max_w - 24);
    ImGui::TextUnformatted(box_.text.c_str());
    ImGui::PopTextWrapPos();
    const float bw = 75, avail = ImGui::GetWindowContentRegionMax().x;
    // Centres the button: an avail of 275 puts it at 100. A box narrower than the button gets 0
    // instead of a negative position.
    ImGui::SetCursorPosX((avail - bw) / 2 > 0 ? (avail - bw) / 2 : 0);
    ImGui::SetItemDefaultFocus();
    if (ImGui::Button("OK", ImVec2(bw, 22)) || enter_pressed_ || escape_pressed_) {
        box_.open = false;
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

int SdlDialogWindow::draw_frame() {
    upload_picture();
    const uint32_t bg = layout_.background;
    // The casts keep the low byte only, so the alpha bits left above red by the shift fall away.
    SDL_SetRenderDrawColor(renderer_, Uint8(bg >> 16), Uint8(bg >> 8), Uint8(bg), 255);
    SDL_RenderClear(renderer_);
    if (texture_ && controls_shown_) {
        // The size is the picture's own, so it is drawn unscaled; the layout gives only the
        // position.
        SDL_Rect dst{layout_.picture.x, layout_.picture.y, picture_w_, picture_h_};
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    }
    int pressed = -1;
    if (ui_) {
        ui_->begin_frame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(float(layout_.width), float(layout_.height)));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
        // The host window has no background, so the picture rendered before it shows through.
        ImGui::Begin("##dialog", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
        // Popped right after Begin(), which has already used them, so that the message box keeps
        // its normal padding and border.
        ImGui::PopStyleVar(2);
        // A box that comes before the window is shown stands alone on it.
        if (controls_shown_) pressed = draw_controls();
        if (box_.open) {
            // A button under an open box cannot answer the dialog.
            pressed = -1;
            draw_box();
        }
        ImGui::End();
        ui_->end_frame();
    }
    SDL_RenderPresent(renderer_);
    // Each key press counts for one frame. Left set, the Enter that dismissed a box would press
    // the default button in the next frame.
    enter_pressed_ = escape_pressed_ = false;
    return pressed;
}

// Returns the index of the pressed button, or -1 without a window or once closing was requested.
// The 30 ms wait lets the dialog redraw regularly even when no events arrive.
int SdlDialogWindow::wait_button() {
    if (!window_) return -1;
    if (!shown_) show();
    for (;;) {
        if (!pump(30)) return -1;
        int pressed = draw_frame();
        if (pressed >= 0) return pressed;
    }
}

void SdlDialogWindow::message(std::string_view caption, std::string_view text, DialogIcon icon) {
    if (!window_) return;
    box_.caption = std::string(caption);
    box_.text = std::string(text);
    box_.icon = icon;
    box_.open = true;
    // Comes before the window is shown, so that a first box has its characters in the font.
    ensure_ui(box_.caption + box_.text);
    if (!shown_) {
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
        shown_ = true;
    }
    while (box_.open) {
        if (!pump(30)) break;
        // The result can be dropped, since draw_frame() reports -1 for a frame that began with the
        // box open.
        draw_frame();
    }
    box_.open = false;
    close_requested_ = false;  // closing the box's window only dismisses the box
}

}  // namespace q
