#include "platform/sdl/sdl_window.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "common/log.h"
#include "platform/screenshot_files.h"
#include "platform/sdl/stop_signals.h"
#include "platform/sdl/window_manager.h"
#include "platform/sdl/window_place.h"
#include "platform/sdl/x11_window.h"

namespace q {
namespace {

// Enter and Esc answer a dialog (its default button, ｷｬﾝｾﾙ) also while one of
// its number boxes has the keyboard, as in a dialog of the system's.
bool is_dialog_key(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
    const SDL_Keycode k = e.key.keysym.sym;
    return k == SDLK_ESCAPE || k == SDLK_RETURN || k == SDLK_KP_ENTER;
}

bool is_pointer_event(uint32_t type) {
    return type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP ||
           type == SDL_MOUSEWHEEL;
}

int pointer_y(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION: return e.motion.y;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return e.button.y;
        default: return -1;
    }
}

// The saved position when some display shows the window's top-left area, else centred.
void placement(const WindowConfig& config, int& x, int& y) {
    std::vector<DisplayRect> displays;
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(d, &b) == 0) displays.push_back({b.x, b.y, b.w, b.h});
    }
    if (!saved_position_shown(config.x, config.y, displays, x, y)) x = y = int(SDL_WINDOWPOS_CENTERED);
}

}  // namespace

SdlWindow::SdlWindow(const SdlWindowOptions& options) : options_(options) {}

SdlWindow::~SdlWindow() { close(); }

Status SdlWindow::open(const WindowConfig& config) {
    close();
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");  // closing asks the game first
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");  // a click that activates the window counts
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");  // compositions longer than 32 bytes
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // a stop signal is not the close button
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Error{std::string("cannot open the display: ") + SDL_GetError()};
    video_ready_ = true;
    main_thread_ = std::this_thread::get_id();
    wake_type_ = SDL_RegisterEvents(1);
    if (wake_type_ == uint32_t(-1)) wake_type_ = 0;
    mapper_ = SdlEventMapper(wake_type_);
    Status made = create_window(config);
    if (made) made = create_renderer();
    if (!made) {
        close();
        return made;
    }
    set_legacy_title(window_, config.title.c_str());  // after the renderer: it may have made the window anew
    {
        std::lock_guard<std::mutex> lock(mutex_);
        native_id_ = x11_window_id(window_);
    }
    UiFontOptions font;
    font.size_px = options_.ui_font_px;
    font.extra_text = options_.ui_extra_text;
    if (Status ui = ui_.create(window_, renderer_, font); !ui) {
        close();
        return ui;
    }
    // The input method is on only while an edit field has the keyboard, so that
    // it never takes the game's keys.
    SDL_StopTextInput();
    text_input_on_ = false;
    gamepads_.start();
    return {};
}

Status SdlWindow::create_window(const WindowConfig& config) {
    int x, y;
    placement(config, x, y);
    uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(config.title.c_str(), x, y, kScreenWidth, kScreenHeight + options_.strip_height, flags);
    if (!window_) return Error{std::string("cannot create the window: ") + SDL_GetError()};
    SDL_SetWindowMinimumSize(window_, kScreenWidth / 4, kScreenHeight / 4 + options_.strip_height);
    std::lock_guard<std::mutex> lock(mutex_);
    title_ = config.title;
    SDL_GetWindowPosition(window_, &pos_x_, &pos_y_);
    return {};
}

namespace {

// OpenGL drawn by the processor (Mesa's llvmpipe and softpipe, as under Xvfb)
// costs several times what SDL's own software renderer does for one textured
// frame, and wakes a pool of threads at every frame.
bool renders_on_the_processor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6)) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned kGlRenderer = 0x1F01;
    const char* name = get_string ? reinterpret_cast<const char*>(get_string(kGlRenderer)) : nullptr;
    return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "Software"));
}

// SDL's software renderer shows its picture through the window's surface, which
// SDL by default makes from a texture of an OpenGL renderer: without a graphics
// processor that is llvmpipe again, waking its threads at every present. X11
// shows the surface itself (shared memory), so there the texture is declined;
// a driver without its own surface (Wayland) keeps SDL's choice. A player's
// SDL_FRAMEBUFFER_ACCELERATION still decides.
void show_software_pictures_directly() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

// A machine with no graphics device (no DRM node, no NVIDIA device: a virtual
// display, a server) has only the processor's OpenGL, llvmpipe, which the probe
// above would load, find to be software and leave in memory with its threads
// (about 60 MB and thirty threads): the software renderer is taken at once.
bool any_entry_starting(const char* dir, std::initializer_list<const char*> prefixes) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        for (const char* p : prefixes)
            if (name.starts_with(p)) return true;
    }
    return false;
}

bool has_graphics_device() {
    return any_entry_starting("/dev/dri", {"renderD", "card"}) || any_entry_starting("/dev", {"nvidia"});
}

}  // namespace

Status SdlWindow::create_renderer() {
    show_software_pictures_directly();
    const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;  // the player's choice is tried as it is
    if (chosen || has_graphics_device()) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    else SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (renderer_ && renders_on_the_processor(renderer_) && !chosen) {
        SDL_DestroyRenderer(renderer_);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = nullptr;
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return Error{std::string("cannot create a renderer: ") + SDL_GetError()};
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                 kScreenHeight);
    if (!texture_) return Error{std::string("cannot create the frame texture: ") + SDL_GetError()};
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);  // the frame's alpha is not shown
    present_.mark_all();  // a new texture holds nothing yet
    return {};
}

void SdlWindow::close() {
    cursor_.clear();
    destroy_pictures();
    gamepads_.close_all();
    ui_.destroy();
    if (texture_) SDL_DestroyTexture(texture_);
    if (movie_texture_) SDL_DestroyTexture(movie_texture_);
    movie_texture_ = nullptr;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    if (video_ready_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_ready_ = false;
    wake_type_ = 0;
}

bool SdlWindow::dialog_key(const SDL_Event& e) const { return dialog_view_.shown() && is_dialog_key(e); }

void SdlWindow::wake() {
    if (!wake_type_) return;
    SDL_Event e{};
    e.type = wake_type_;
    SDL_PushEvent(&e);
}

// A wake for posted work carries code 1: it ends a wait and is not an event of
// the game (a wake with code 0 announces a frame to draw).
void SdlWindow::wake_main() {
    if (!wake_type_ || work_wake_posted_.exchange(true, std::memory_order_acq_rel)) return;
    SDL_Event e{};
    e.type = wake_type_;
    e.user.code = kWorkWakeCode;
    SDL_PushEvent(&e);
}

void SdlWindow::set_title(std::string_view utf8) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        title_.assign(utf8);
        title_dirty_ = true;
    }
    if (on_main_thread()) apply_pending();
    else wake();
}

void SdlWindow::set_menu(const MenuStrip& menu) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        menu_ = menu;
        menu_dirty_ = true;
    }
    if (on_main_thread()) apply_pending();
    else wake();
}

// Main thread: carries out title and menu changes made on other threads.
void SdlWindow::apply_pending() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (title_dirty_ && window_) {
        SDL_SetWindowTitle(window_, title_.c_str());
        set_legacy_title(window_, title_.c_str());
    }
    title_dirty_ = false;
    if (menu_dirty_) strip_view_.set(menu_);
    menu_dirty_ = false;
    if (clipboard_dirty_ && !text_input_on_) SDL_SetClipboardText(clipboard_.c_str());
    clipboard_dirty_ = false;
}

void SdlWindow::offer_clipboard(std::string_view utf8) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        clipboard_.assign(utf8);
        clipboard_dirty_ = true;
    }
    wake();
}

// What lies over the picture changed (a dialog, the text fields, the pop-up
// strip): the texture does not hold them, but the next drawing sends the whole
// frame again all the same, so that nothing shown after an overlay rests on
// uploads made while it covered the picture.
void SdlWindow::set_dialog(const DialogPanel* panel) {
    dialog_view_.set(panel);
    present_.mark_all();
    if (on_main_thread()) push_pending(Event{EventType::Paint});
}

void SdlWindow::set_fields(const FieldPanel& fields) {
    field_view_.set(fields);
    present_.mark_all();
    if (on_main_thread()) push_pending(Event{EventType::Paint});
}

void SdlWindow::present(const uint32_t* frame, int x, int y, int w, int h) {
    FrameChange change;
    change.add(x, y, w, h);
    present_changes(frame, change);
}

void SdlWindow::present_changes(const uint32_t* frame, const FrameChange& change) {
    if (present_.store(frame, change)) wake();
}

// The movie thread's picture is copied here, rows packed, and uploaded by the
// main thread once, into a texture of the movie's own size that the renderer
// converts and scales as it draws it.
void SdlWindow::present_movie(const MoviePlanes& picture) {
    {
        std::lock_guard<std::mutex> lock(movie_mutex_);
        const int cw = picture.width / 2, ch = picture.height / 2;
        const size_t luma = size_t(picture.width) * size_t(picture.height), chroma = size_t(cw) * size_t(ch);
        if (movie_yuv_.size() < luma + 2 * chroma) movie_yuv_.resize(luma + 2 * chroma);
        uint8_t* to[3] = {movie_yuv_.data(), movie_yuv_.data() + luma, movie_yuv_.data() + luma + chroma};
        const int widths[3] = {picture.width, cw, cw}, heights[3] = {picture.height, ch, ch};
        for (int i = 0; i < 3; ++i) {
            if (picture.pitch[i] == widths[i]) {
                std::memcpy(to[i], picture.plane[i], size_t(widths[i]) * size_t(heights[i]));
            } else {
                for (int row = 0; row < heights[i]; ++row)
                    std::memcpy(to[i] + size_t(row) * size_t(widths[i]),
                                picture.plane[i] + size_t(row) * size_t(picture.pitch[i]), size_t(widths[i]));
            }
            movie_.plane[i] = to[i];
            movie_.pitch[i] = widths[i];
        }
        movie_.width = picture.width, movie_.height = picture.height;
        movie_.x = picture.x, movie_.y = picture.y, movie_.w = picture.w, movie_.h = picture.h;
        movie_on_ = movie_fresh_ = true;
    }
    wake();
}

void SdlWindow::end_movie() {
    {
        std::lock_guard<std::mutex> lock(movie_mutex_);
        if (!movie_on_) return;
        movie_on_ = movie_fresh_ = false;
    }
    wake();
}

// SDL converts the planes straight into the texture's pixels in one pass (the
// renderer's own YUV texture converts into a temporary picture and blits it).
void SdlWindow::upload_movie() {
    movie_fresh_ = false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(movie_texture_, nullptr, &pixels, &pitch) != 0) return;
    SDL_ConvertPixels(movie_.width, movie_.height, SDL_PIXELFORMAT_IYUV, movie_.plane[0], movie_.pitch[0],
                      movie_format_, pixels, pitch);
    SDL_UnlockTexture(movie_texture_);
}

// Draws the movie's newest picture, uploaded if it is new, in its place in the
// game area; false when no movie is shown (or its texture cannot be made).
bool SdlWindow::draw_movie(const GameArea& area) {
    std::lock_guard<std::mutex> lock(movie_mutex_);
    if (!movie_on_) return false;
    if (!movie_texture_ || movie_texture_w_ != movie_.width || movie_texture_h_ != movie_.height) {
        if (movie_texture_) SDL_DestroyTexture(movie_texture_);
        movie_format_ = SDL_GetWindowPixelFormat(window_) == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888
                                                                                     : SDL_PIXELFORMAT_ARGB8888;
        movie_texture_ = SDL_CreateTexture(renderer_, movie_format_, SDL_TEXTUREACCESS_STREAMING,
                                           movie_.width, movie_.height);
        if (!movie_texture_) return false;
        SDL_SetTextureBlendMode(movie_texture_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(movie_texture_, SDL_ScaleModeLinear);
        movie_texture_w_ = movie_.width, movie_texture_h_ = movie_.height;
        movie_fresh_ = true;
    }
    if (movie_fresh_) upload_movie();
    // Black only where the picture does not cover: the bars and the window's edges.
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_Rect dst{0, 0, 0, 0};
    if (area.w > 0 && area.h > 0)
        dst = SDL_Rect{area.x + movie_.x * area.w / kScreenWidth, area.y + movie_.y * area.h / kScreenHeight,
                       movie_.w * area.w / kScreenWidth, movie_.h * area.h / kScreenHeight};
    const SDL_Rect bars[4] = {{0, 0, ow, dst.y},
                              {0, dst.y + dst.h, ow, oh - dst.y - dst.h},
                              {0, dst.y, dst.x, dst.h},
                              {dst.x + dst.w, dst.y, ow - dst.x - dst.w, dst.h}};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    for (const SDL_Rect& r : bars)
        if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer_, &r);
    if (dst.w > 0 && dst.h > 0) SDL_RenderCopy(renderer_, movie_texture_, nullptr, &dst);
    return true;
}

// Uploads to the texture only what changed since the last upload. The whole
// texture is still drawn to the window each time: the renderer's back buffer
// is not kept from one SDL_RenderPresent to the next.
void SdlWindow::upload_changes() {
    if (!texture_) return;
    present_.take([this](const uint32_t* pixels, const FrameChange::Rect& r) {
        const SDL_Rect rect{r.x, r.y, r.w, r.h};
        SDL_UpdateTexture(texture_, &rect, pixels, kScreenWidth * 4);
    });
}

// The renderer lost its textures' contents (targets reset) or the textures
// themselves (device reset): the frame texture is made again if needed and
// filled from the whole present buffer.
void SdlWindow::restore_texture(bool device_lost) {
    if (device_lost && renderer_) {
        if (movie_texture_) SDL_DestroyTexture(movie_texture_);
        movie_texture_ = nullptr;  // made again, and the picture uploaded, at the next drawing
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                     kScreenHeight);
        if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    }
    present_.mark_all();
    push_pending(Event{EventType::Paint});
}

void SdlWindow::push_pending(const Event& e) {
    if (head_ == pending_.size()) {
        pending_.clear();
        head_ = 0;
    }
    pending_.push_back(e);
}

bool SdlWindow::pop_pending(Event& out) {
    if (head_ >= pending_.size()) return false;
    out = pending_[head_++];
    return true;
}

bool SdlWindow::poll_event(Event& out) {
    work_wake_posted_.store(false, std::memory_order_release);
    apply_pending();
    cursor_.tick(SDL_GetTicks(), ui_.pointer_over_text());
    if (screenshot_.take_wipe()) push_pending(Event{EventType::Paint});
    if (options_.stop_signals && options_.stop_signals->take()) push_pending(Event{EventType::Terminate});
    SDL_Event e;
    while (head_ >= pending_.size() && SDL_PollEvent(&e)) handle_sdl_event(e);
    return pop_pending(out);
}

// Pointer events over the interface go to ImGui only, and it needs a frame drawn
// to react to them; everything else is translated for the game.
void SdlWindow::handle_sdl_event(const SDL_Event& e) {
    if (input_method_event(e)) return;
    if (ScreenshotKey::is_key(e)) {
        take_screenshot();
        return;
    }
    Event pad;
    bool pad_made = false;
    if (gamepads_.handle(e, pad, pad_made)) {
        if (pad_made) push_pending(pad);
        return;
    }
    if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
        restore_texture(e.type == SDL_RENDER_DEVICE_RESET);
        return;
    }
    if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                      e.window.event == SDL_WINDOWEVENT_EXPOSED))
        present_.mark_all();  // a new size or a repaint: the next drawing uploads the whole frame
    bool ui_used = ui_.process_event(e);
    GameArea area = game_area();
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MOVED) {
        std::lock_guard<std::mutex> lock(mutex_);
        pos_x_ = e.window.data1;
        pos_y_ = e.window.data2;
    }
    if (pointer_y(e) >= 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        pointer_window_y_ = pointer_y(e);
    }
    bool in_strip = pointer_y(e) >= 0 && in_menu_strip(area, pointer_y(e));
    bool over_ui = is_pointer_event(e.type) && e.type != SDL_MOUSEBUTTONUP && (ui_used || in_strip);
    Event out;
    if (!over_ui && mapper_.translate(e, area, ui_.wants_keyboard() && !dialog_key(e), out)) {
        push_pending(out);
        std::lock_guard<std::mutex> lock(mutex_);
        cursor_x_ = mapper_.cursor_x();
        cursor_y_ = mapper_.cursor_y();
        return;
    }
    if (e.type == SDL_MOUSEMOTION) {  // off the picture too: full screen's pop-up needs the top edge
        int32_t cx, cy;
        window_to_client(area, e.motion.x, e.motion.y, cx, cy);
        std::lock_guard<std::mutex> lock(mutex_);
        cursor_x_ = cx;
        cursor_y_ = cy;
    }
    if (is_pointer_event(e.type) && (over_ui || ui_used || in_strip)) push_pending(Event{EventType::Paint});
    // Keys and text for an edit field: ImGui acts on them in the next frame.
    const bool key_or_text = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
    if (key_or_text && ui_used) push_pending(Event{EventType::Paint});
}

// The composition of the input method is drawn by the field view; while one is
// under way, Enter and Space belong to it and never reach the game.
bool SdlWindow::input_method_event(const SDL_Event& e) {
    switch (e.type) {
        case SDL_TEXTEDITING:
            field_view_.set_composition(e.edit.text);
            push_pending(Event{EventType::Paint});
            return true;
        case SDL_TEXTEDITING_EXT:
            field_view_.set_composition(e.editExt.text ? e.editExt.text : "");
            SDL_free(e.editExt.text);
            push_pending(Event{EventType::Paint});
            return true;
        case SDL_TEXTINPUT:
            field_view_.set_composition("");
            return false;  // ImGui takes the committed text
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key k = key_from_sdl(e.key.keysym.sym);
            return field_view_.composing() && (k == Key::Enter || k == Key::Space);
        }
        default: return false;
    }
}

// The input method follows the edit fields: on while one has the keyboard,
// its candidate window at the caret.
void SdlWindow::follow_text_input() {
    const bool want = ui_.wants_text_input();
    if (want != text_input_on_) {
        if (want) SDL_StartTextInput();
        else SDL_StopTextInput();
        text_input_on_ = want;
        if (!want) field_view_.set_composition("");
    }
    float x, y;
    if (!want || !ui_.caret(x, y)) return;
    const float h = field_view_.caret_line_height(ui_.font_size() * 1.2f);
    field_view_.set_caret(x, y, 0);
    SDL_Rect r{int(x), int(y), 1, int(h)};
    SDL_SetTextInputRect(&r);
}

void SdlWindow::wait_event(uint32_t timeout_ms) {
    if (head_ < pending_.size()) return;
    const uint32_t frame_due = cursor_.ms_to_next(SDL_GetTicks());  // the cursor's next frame
    SDL_WaitEventTimeout(nullptr, int(screenshot_.clamp_wait(frame_due < timeout_ms ? frame_due : timeout_ms)));
}

// The picture the player sees now: the newest presented frame, not the window's
// output with its menu strip and dialogs.
void SdlWindow::take_screenshot() {
    upload_changes();
    present_.copy_image(shot_);
    screenshot_.take(shot_, screenshot_folder());
    push_pending(Event{EventType::Paint});
}

GameArea SdlWindow::game_area() const {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0) ow = ww, oh = wh;
    // In full screen the pop-up strip lies over the picture.
    return compute_game_area(ww, wh, ow, oh, menu_visible_ && !full_screen_ ? options_.strip_height : 0);
}

void SdlWindow::render() {
    if (!renderer_) return;
    draw_frame();
    SDL_RenderPresent(renderer_);
}

bool SdlWindow::capture(std::vector<uint32_t>& argb, int& width, int& height) {
    width = height = 0;
    if (!renderer_) return false;
    draw_frame();
    int w = 0, h = 0;
    bool ok = SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0;
    if (ok) {
        argb.resize(size_t(w) * size_t(h));
        ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4) == 0;
    }
    SDL_RenderPresent(renderer_);
    if (ok) width = w, height = h;
    return ok;
}

void SdlWindow::draw_frame() {
    apply_pending();
    upload_changes();
    GameArea area = game_area();
    if (!draw_movie(area)) draw_picture(area);
    draw_interface(area);
}

// Black bars around the picture; sharp pixels at whole-number scales.
void SdlWindow::draw_picture(const GameArea& area) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (area.w <= 0 || area.h <= 0) return;
    const bool sharp = area.scale && !display_.smooth;
    SDL_SetTextureScaleMode(texture_, sharp ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_Rect dst{area.x, area.y, area.w, area.h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
}

void SdlWindow::draw_interface(const GameArea& area) {
    const float frame_scale = float(area.w) / area.pixels_per_unit_x / float(kScreenWidth);
    ui_.set_frame_scale(frame_scale);
    ui_.begin_frame();
    if (menu_visible_) {
        int id = strip_view_.draw(float(area.window_w), float(options_.strip_height));
        if (id >= 0) push_pending(Event{EventType::Menu, 0, 0, 0, Key::None, id});
    }
    if (overlay_) overlay_->draw_ui(area);
    screenshot_.draw(area);
    ui_events_.clear();
    field_view_.draw(area, FieldView::FieldFont{ui_.frame_font(), ui_.frame_font_size()}, ui_events_);
    dialog_view_.draw(area, DialogView::DialogFont{ui_.dialog_font(), ui_.frame_font_size(), ui_.font_size()}, ui_events_);
    for (Event& e : ui_events_) push_pending(e);
    ui_.end_frame();
    const bool was_on = text_input_on_;
    follow_text_input();
    if (field_view_.take_focus_frame() || was_on != text_input_on_ || ui_.needs_frame())
        push_pending(Event{EventType::Paint});
}

BoxOwner SdlWindow::box_owner() {
    BoxOwner o;
    if (!window_) return o;
    std::lock_guard<std::mutex> lock(mutex_);
    o.id = native_id_;
    o.x = pos_x_;
    o.y = pos_y_;
    SDL_GetWindowSize(window_, &o.w, &o.h);
    return o;
}

namespace {

// What the player does: while a box is up it is not the game's.
bool is_input(uint32_t type) {
    return (type >= SDL_KEYDOWN && type < SDL_JOYAXISMOTION) ||
           (type >= SDL_JOYAXISMOTION && type <= SDL_JOYBUTTONUP) ||
           (type >= SDL_CONTROLLERAXISMOTION && type <= SDL_CONTROLLERBUTTONUP) ||
           (type >= SDL_FINGERDOWN && type <= SDL_FINGERMOTION);
}

}  // namespace

void SdlWindow::wait_while_boxed(const std::function<bool()>& answered) {
    std::vector<SDL_Event> kept;
    bool redraw = true;
    while (!answered()) {
        if (redraw && renderer_) render();
        redraw = false;
        SDL_WaitEventTimeout(nullptr, 20);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_TEXTEDITING_EXT) SDL_free(e.editExt.text);
            if (is_input(e.type)) continue;
            if (wake_type_ && e.type == wake_type_) {  // a frame came, or work for the main thread
                redraw = true;
                if (e.user.code == kWorkWakeCode) kept.push_back(e);
                continue;
            }
            if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                              e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
                present_.mark_all();
                redraw = true;
            }
            kept.push_back(e);
        }
    }
    for (SDL_Event& e : kept) SDL_PushEvent(&e);
    push_pending(Event{EventType::Paint});
}

void SdlWindow::cursor_pos(int32_t& x, int32_t& y) {
    std::lock_guard<std::mutex> lock(mutex_);
    x = cursor_x_;
    y = cursor_y_;
}

int32_t SdlWindow::pointer_window_y() {
    std::lock_guard<std::mutex> lock(mutex_);
    return pointer_window_y_;
}

void SdlWindow::position(int32_t& x, int32_t& y) {
    std::lock_guard<std::mutex> lock(mutex_);
    x = pos_x_;
    y = pos_y_;
}

void SdlWindow::layout(ScreenLayout& out) {
    out = {};
    const GameArea area = game_area();
    out.window_w = area.window_w;
    out.window_h = area.window_h;
    auto units = [&](float x, float y, float w, float h) {
        return ScreenLayout::Box{int32_t(x + 0.5f), int32_t(y + 0.5f), int32_t(w + 0.5f), int32_t(h + 0.5f), true};
    };
    out.picture = units(float(area.x) / area.pixels_per_unit_x, float(area.y) / area.pixels_per_unit_y,
                        float(area.w) / area.pixels_per_unit_x, float(area.h) / area.pixels_per_unit_y);
    out.strip_shown = menu_visible_;
    out.strip_h = options_.strip_height;
    out.full_screen = full_screen_;
    for (int i = 0; i < kMenuStripItems && menu_visible_; ++i) {
        float x, y, w, h;
        if (strip_view_.item_rect(i, out.menu_ids[size_t(i)], x, y, w, h)) out.menu_items[size_t(i)] = units(x, y, w, h);
    }
    out.typing_into = dialog_view_.typing_into();
    for (int i = 0; i < kPanelControls; ++i) {
        const DialogView::Rect r = dialog_view_.control_rect(i);
        if (r.drawn) out.controls[size_t(i)] = units(r.x, r.y, r.w, r.h);
    }
}

void SdlWindow::set_fullscreen(bool on) { set_full_screen(on); }

// The desktop-sized full screen: no mode change; the frame is scaled with its
// aspect kept, and the menu strip shows only as the pop-up.
void SdlWindow::set_full_screen(bool on) {
    if (window_ && on != full_screen_) {
        if (window_manager_present(window_)) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        else cover_desktop(on);
    }
    full_screen_ = on;
    menu_visible_ = !on || popup_shown_;
    present_.mark_all();
    push_pending(Event{EventType::Paint});
}

// With no window manager to answer the full-screen request, the window itself
// loses its frame and covers its display; leaving puts the windowed place back.
void SdlWindow::cover_desktop(bool on) {
    if (on) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_Rect bounds;
        int display = SDL_GetWindowDisplayIndex(window_);
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) return;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        SDL_SetWindowSize(window_, bounds.w, bounds.h);
        covering_ = true;
        return;
    }
    if (!covering_) return;
    covering_ = false;
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
}

// A whole-number scale sizes the window to it (the window stays resizable);
// fit leaves the size to the player.
void SdlWindow::set_display(const DisplayPrefs& prefs) {
    display_ = prefs;
    if (window_ && prefs.scale >= 1 && prefs.scale <= 3 && !full_screen_)
        SDL_SetWindowSize(window_, kScreenWidth * prefs.scale, kScreenHeight * prefs.scale + options_.strip_height);
    present_.mark_all();
    push_pending(Event{EventType::Paint});
}

void SdlWindow::set_cursor_visible(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

void SdlWindow::set_cursor_animation(const CursorAnimation* cursor) { cursor_.set(cursor, SDL_GetTicks()); }

void SdlWindow::minimise() {
    if (window_) SDL_MinimizeWindow(window_);
}

// Smoothly scaled: the pictures are drawn larger than their place on the page
// and shrink or grow with the dialog.
void SdlWindow::set_picture(std::string_view name, int width, int height, const uint8_t* rgba) {
    if (!renderer_ || width <= 0 || height <= 0) return;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) {
        log_line(std::string(name) + ": cannot make a texture of the picture (" + SDL_GetError() + ")");
        return;
    }
    SDL_UpdateTexture(t, nullptr, rgba, width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    pictures_.push_back(t);
    dialog_view_.set_picture(name, t);
}

void SdlWindow::destroy_pictures() {
    dialog_view_.clear_pictures();
    for (SDL_Texture* t : pictures_) SDL_DestroyTexture(t);
    pictures_.clear();
}

void SdlWindow::open_url(std::string_view url) {
    std::string u(url);
    if (!u.empty()) SDL_OpenURL(u.c_str());
}

void SdlWindow::set_popup_shown(bool shown) {
    if (shown != popup_shown_) present_.mark_all();
    popup_shown_ = shown;
    menu_visible_ = !full_screen_ || popup_shown_;
    push_pending(Event{EventType::Paint});
}

}  // namespace q
