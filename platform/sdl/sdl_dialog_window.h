// The dialog window on SDL2: the picture as a texture, the text line, the buttons
// and message boxes drawn with Dear ImGui in a Japanese font.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/dialog_window.h"
#include "platform/sdl/imgui_setup.h"

namespace q {

class SdlDialogWindow final : public DialogWindow {
public:
    SdlDialogWindow() = default;
    ~SdlDialogWindow() override { close(); }

    Status open(std::string_view title, const DialogLayout& layout) override;
    void set_title(std::string_view title) override;
    void set_picture(const uint32_t* pixels, int width, int height) override;
    void set_text(std::string_view text) override;
    void set_button_enabled(int index, bool enabled) override;
    void show() override;
    int wait_button() override;
    void message(std::string_view caption, std::string_view text, DialogIcon icon) override;
    void close() override;

private:
    struct Box {
        std::string caption, text;
        DialogIcon icon = DialogIcon::None;
        bool open = false;
    };

    bool ensure_ui(std::string_view more_text);
    // Handles pending events (waiting up to `wait_ms` for the first); false when the
    // window was closed.
    bool pump(uint32_t wait_ms);
    // Draws one frame; returns the index of a button pressed in it, or -1.
    int draw_frame();
    int draw_controls();
    void draw_box();
    void upload_picture();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::unique_ptr<ImGuiLayer> ui_;
    bool video_ready_ = false;
    bool shown_ = false;           // the window is on the screen
    bool controls_shown_ = false;  // show() was called: picture, text and buttons are drawn
    bool close_requested_ = false;
    bool enter_pressed_ = false;
    bool escape_pressed_ = false;
    DialogLayout layout_;
    std::string text_;
    std::vector<uint32_t> picture_;
    int picture_w_ = 0, picture_h_ = 0;
    bool picture_dirty_ = false;
    Box box_;
};

}  // namespace q
