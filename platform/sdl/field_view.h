// The text-input fields drawn with Dear ImGui over the game area: single-line
// edit controls at their client rectangles scaled with the picture, their text
// at the field's height, and the input method's composition at the caret.
// What the player types comes back as FieldEdit events.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events.h"
#include "platform/field_panel.h"
#include "platform/sdl/game_area.h"
#include <imgui.h>

struct ImGuiInputTextCallbackData;

namespace q {

class FieldView {
public:
    // Takes the engine's latest form (copied).
    void set(const FieldPanel& panel);
    bool any_shown() const;
    // Draws inside an ImGui frame; appends the player's edits to `out`.
    // `font_px` is the interface font's size in logical units.
    // The font the fields are drawn with (made for the frame's scale) and its
    // size in logical units; the text is scaled from it to the field's height.
    struct FieldFont {
        ImFont* font = nullptr;
        float px = 14.0f;
    };
    void draw(const GameArea& area, const FieldFont& font, std::vector<Event>& out);
    // The input method's text being composed ("" when none), and where the
    // caret of the active field is (logical units), for the candidate window.
    void set_composition(std::string_view utf8) { composition_.assign(utf8); }
    bool composing() const { return !composition_.empty(); }
    void set_caret(float x, float y, float h) { caret_x_ = x, caret_y_ = y, caret_h_ = h; }
    // From the caret to the active field's lower edge (logical units), or `fallback`
    // when no field has the keyboard: the candidate window goes below it.
    float caret_line_height(float fallback) const { return line_px_ > 0 ? line_px_ : fallback; }
    // A field was given the keyboard in the last frame: ImGui makes it active in
    // the next one, which must be drawn before the player's keys come.
    bool take_focus_frame() {
        const bool f = focus_frame_;
        focus_frame_ = false;
        return f;
    }

private:
    void draw_field(int slot, const GameArea& area, float font_px, std::vector<Event>& out);
    void draw_composition(float font_px) const;
    static int on_edit_frame(ImGuiInputTextCallbackData* data);

    FieldPanel panel_;
    std::array<std::array<char, kPanelFieldTextBytes>, kPanelFields> buffers_{};
    int activate_ = -1;  // the field to give the keyboard to in the next frame
    bool focus_frame_ = false;
    std::string composition_;
    float caret_x_ = 0, caret_y_ = 0, caret_h_ = 0;
    // The text size of the field with the keyboard, and from its caret's top to
    // its lower edge (0 when none has it).
    float line_text_px_ = 0, line_px_ = 0;
};

}  // namespace q
