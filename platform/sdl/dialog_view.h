// The open dialog drawn with Dear ImGui over the game area: a window with the
// dialog's caption, its controls at their client positions scaled with the
// picture. What the player does with a control comes back as events.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog_panel.h"
#include "platform/events.h"
#include "platform/sdl/game_area.h"
#include "platform/sdl/imgui_setup.h"

namespace q {

class DialogView {
public:
    // Takes a copy of the panel; nullptr hides the dialog.
    void set(const DialogPanel* panel);
    bool shown() const { return shown_; }
    // The picture a Picture or PictureButton control named `name` shows (an
    // ImGui texture); without one the control is drawn as a named placeholder.
    void set_picture(std::string_view name, void* texture);
    void clear_pictures() { pictures_ = {}; }
    // Where the last draw put control `index` (logical units); false when it
    // was not drawn (hidden, or no dialog).
    struct Rect {
        float x = 0, y = 0, w = 0, h = 0;
        bool drawn = false;
    };
    // The control whose edit field has the keyboard in the last draw, or -1.
    int typing_into() const { return shown_ ? typing_ : -1; }
    Rect control_rect(int index) const {
        return shown_ && index >= 0 && index < panel_.count ? rects_[size_t(index)] : Rect{};
    }
    // The font the controls are drawn with: made for the frame's scale, `px`
    // logical units high; `interface_px` is the interface's own size.
    struct DialogFont {
        ImFont* font = nullptr;
        float px = 14.0f;
        float interface_px = 14.0f;
    };
    // Draws inside an ImGui frame; appends the player's actions to `out`.
    void draw(const GameArea& area, const DialogFont& font, std::vector<Event>& out);

private:
    struct Picture {
        std::string name;
        void* texture = nullptr;
    };
    void draw_control(int index, float scale, float ox, float oy, std::vector<Event>& out);
    float label_room(int index) const;
    void draw_wrapped(const std::string& text, ImVec2 pos, ImVec2 size);
    void lay_out_tabs(float scale);
    void* picture(const std::string& name) const;

    bool shown_ = false;
    float base_scale_ = 1.0f;  // the window's font scale for the text of this frame
    DialogPanel panel_;
    std::array<std::array<char, 64>, kPanelControls> edits_{};  // the edit fields' buffers
    // The engine changed an edit's text (a clamped value): the field being typed
    // into takes it over its own copy in the next frame.
    std::array<bool, kPanelControls> reload_{};
    std::array<Picture, 4> pictures_{};
    std::array<Rect, kPanelControls> rects_{};
    int typing_ = -1;
    std::array<float, kPanelControls> tab_x_{}, tab_w_{};  // the tabs' places in this frame (x < 0: as given)
};

}  // namespace q
