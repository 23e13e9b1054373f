// Dear ImGui for one SDL window and its renderer, with a Japanese font.
#pragma once
#include <array>
#include <SDL.h>
#include <imgui.h>

#include <string>

#include "common/result.h"

namespace q {

struct UiFontOptions {
    float size_px = 14.0f;              // logical size
    const char* extra_text = nullptr;   // UTF-8 text whose glyphs must be present beyond the Japanese set
};

class ImGuiLayer {
public:
    ImGuiLayer() = default;
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;
    ~ImGuiLayer() { destroy(); }

    // Creates the context and its SDL and SDL_Renderer backends. Without a Japanese
    // font installed ImGui's own font is used and has_japanese_font() is false.
    Status create(SDL_Window* window, SDL_Renderer* renderer, const UiFontOptions& font);
    void destroy();

    // Hands an event to ImGui; true when ImGui wants the mouse or keyboard for it.
    bool process_event(const SDL_Event& e);
    void begin_frame();
    void end_frame();  // renders the draw data into the renderer
    // Input that the last frame has not shown ImGui yet (a key or button
    // released in the same frame it was pressed in): draw another frame.
    bool needs_frame() const { return deferred_count_ > 0 || press_shown_; }

    bool wants_mouse() const;
    bool wants_keyboard() const;
    // An edit field has the keyboard: the input method is on while it does.
    bool wants_text_input() const;
    // The pointer is over an edit field (ImGui asks for the I-beam); the window
    // sets the cursors itself, ImGui never does.
    bool pointer_over_text() const;
    // Where the active edit field's caret was drawn in the last frame (logical
    // units, the top of the line), for the input method's candidate window.
    bool caret(float& x, float& y) const;
    bool has_japanese_font() const { return !font_path_.empty(); }
    const std::string& font_path() const { return font_path_; }
    float font_size() const { return font_px_; }

    // Dialogs and edit fields grow with the picture: their font is made at the
    // frame's scale (`scale` logical units per client pixel) so that its glyphs
    // are drawn at their own size, not stretched. The atlas is rebuilt only when
    // the scale (in steps of 0.05) or the output's pixel density changes. Call
    // before begin_frame().
    void set_frame_scale(float scale);
    // The font made for the frame's scale and its size in logical units (the
    // fixed-pitch Gothic of the edit fields).
    ImFont* frame_font() const { return frame_font_; }
    float frame_font_size() const { return frame_font_px_; }
    // The dialogs' font at the same size: the proportional Gothic that stands in
    // for the face their layout was made for ("ＭＳ Ｐゴシック"); the frame font
    // when none is installed.
    ImFont* dialog_font() const { return dialog_font_ ? dialog_font_ : frame_font_; }
    // The dialogs' text size for a frame `scale` times the picture: 0.9 of the
    // interface's size per unit of scale.
    static float dialog_text_scale(float scale);

private:
    void use() const;
    void track_pointer(const SDL_Event& e);
    bool defer_key_release(const SDL_Event& e);
    void set_modifiers(uint16_t mod);
    void build_fonts(float pixel_scale, float frame_scale);
    void add_dialog_font(float px, const ImFontConfig& config);
    float pixel_scale() const;

    ImGuiContext* context_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string font_path_;
    float font_px_ = 14.0f;
    std::string extra_text_;
    ImFont* frame_font_ = nullptr;
    ImFont* dialog_font_ = nullptr;
    float frame_font_px_ = 14.0f;
    float built_pixel_scale_ = 0, built_frame_scale_ = 0;
    float asked_frame_scale_ = 1.0f;  // the scale the last frame asked for (the atlas may be for less)
    ImVector<ImWchar> glyph_ranges_;  // the atlas keeps pointing at these
    bool pointer_known_ = false;      // the pointer is over the window at pointer_x_, pointer_y_
    float pointer_x_ = 0, pointer_y_ = 0;
    bool caret_known_ = false;
    float caret_x_ = 0, caret_y_ = 0;
    static void on_caret_moved(int x, int y);
    // ImGui reads a key as held or not at each frame: a key pressed and released
    // between two frames would never be seen. Its release waits for the frame
    // after the one that shows the press.
    static constexpr int kMaxDeferred = 16;
    std::array<SDL_Event, kMaxDeferred> deferred_{};
    int deferred_count_ = 0;
    std::array<bool, SDL_NUM_SCANCODES> pressed_in_frame_{};  // pressed since the last frame began
    bool pressed_since_frame_ = false;  // a mouse button went down since the last frame began
    bool press_shown_ = false;          // this frame shows a button's press
};

}  // namespace q
