#include "platform/sdl/field_view.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>

#include "platform/window.h"

namespace q {

void FieldView::set(const FieldPanel& panel) {
    const int old_focus = panel_.focus;
    const bool newly_shown = panel.focus >= 0 && !panel_.fields[size_t(panel.focus)].shown;
    panel_ = panel;
    for (int i = 0; i < kPanelFields; ++i)
        std::memcpy(buffers_[size_t(i)].data(), panel_.fields[size_t(i)].text.data(), kPanelFieldTextBytes);
    // A field the engine gives the focus takes the keyboard: a new field, or
    // another one the player clicked.
    if (panel.focus >= 0 && (panel.focus != old_focus || newly_shown)) activate_ = panel.focus;
    if (!any_shown()) composition_.clear();
}

bool FieldView::any_shown() const {
    for (const PanelField& f : panel_.fields)
        if (f.shown) return true;
    return false;
}

void FieldView::draw_field(int slot, const GameArea& area, float font_px, std::vector<Event>& out) {
    const PanelField& f = panel_.fields[size_t(slot)];
    // Client pixels to logical units: the field follows the picture's scale.
    const float s = float(area.w) / area.pixels_per_unit_x / float(kScreenWidth);
    const float ox = float(area.x) / area.pixels_per_unit_x, oy = float(area.y) / area.pixels_per_unit_y;
    const float h = float(f.h) * s;
    ImGui::SetNextWindowPos(ImVec2(ox + float(f.x) * s, oy + float(f.y) * s));
    ImGui::SetNextWindowSize(ImVec2(float(f.w) * s, h));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoFocusOnAppearing;
    char name[24];
    std::snprintf(name, sizeof name, "##field%d", slot);
    if (ImGui::Begin(name, nullptr, flags)) {
        // The text at the field's height less two pixels, as the game's font is made.
        const float text_px = std::max(6.0f, (float(f.h) - 2.0f) * s);
        ImGui::SetWindowFontScale(text_px / font_px);
        const float pad_y = std::max(0.0f, (h - ImGui::GetFontSize()) * 0.5f);
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(3.0f * s, pad_y));
        ImGui::SetNextItemWidth(float(f.w) * s);
        if (!f.editable) ImGui::BeginDisabled();
        if (activate_ == slot && f.editable) {
            ImGui::SetKeyboardFocusHere();
            activate_ = -1;
            focus_frame_ = true;
        }
        std::array<char, kPanelFieldTextBytes>& buf = buffers_[size_t(slot)];
        const ImGuiInputTextFlags input =
            f.editable ? ImGuiInputTextFlags_CallbackAlways : ImGuiInputTextFlags_ReadOnly;
        if (ImGui::InputText("##text", buf.data(), buf.size(), input, &FieldView::on_edit_frame, this) &&
            f.editable) {
            Event e{EventType::FieldEdit};
            e.id = slot;
            e.text = buf.data();
            out.push_back(std::move(e));
        }
        // The caret's line reaches the frame's lower edge, so that the input
        // method's candidates open below the field and not over its text.
        if (ImGui::IsItemActive()) {
            line_text_px_ = ImGui::GetFontSize();
            line_px_ = line_text_px_ + pad_y;
        }
        if (!f.editable) ImGui::EndDisabled();
        ImGui::PopStyleVar();
    }
    ImGui::End();
    ImGui::PopStyleVar(3);
}

// A composition replaces the selected text as soon as it starts, as in an edit
// control, so that what is composed shows where it will go.
int FieldView::on_edit_frame(ImGuiInputTextCallbackData* data) {
    const auto* self = static_cast<const FieldView*>(data->UserData);
    if (!self->composing() || !data->HasSelection()) return 0;
    const int from = std::min(data->SelectionStart, data->SelectionEnd);
    const int to = std::max(data->SelectionStart, data->SelectionEnd);
    data->DeleteChars(from, to - from);
    data->CursorPos = data->SelectionStart = data->SelectionEnd = from;
    return 0;
}

// The composition over the field at the caret, underlined, as an input method
// shows it in place.
void FieldView::draw_composition(float font_px) const {
    if (composition_.empty()) return;
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    const float px = caret_h_ > 0 ? caret_h_ : (line_text_px_ > 0 ? line_text_px_ : font_px);
    ImFont* font = ImGui::GetFont();
    const ImVec2 size = font->CalcTextSizeA(px, 1e9f, 0.0f, composition_.c_str());
    const ImVec2 at(caret_x_ + 1.0f, caret_y_);
    draw->AddRectFilled(at, ImVec2(at.x + size.x + 2, at.y + size.y + 2), IM_COL32(255, 255, 240, 255));
    draw->AddText(font, px, ImVec2(at.x + 1, at.y), IM_COL32(0, 0, 0, 255), composition_.c_str());
    draw->AddLine(ImVec2(at.x + 1, at.y + size.y), ImVec2(at.x + 1 + size.x, at.y + size.y), IM_COL32(0, 0, 0, 255));
}

void FieldView::draw(const GameArea& area, const FieldFont& font, std::vector<Event>& out) {
    line_px_ = line_text_px_ = 0;
    if (area.w <= 0 || !any_shown()) return;
    if (font.font) ImGui::PushFont(font.font);
    for (int slot = 0; slot < kPanelFields; ++slot)
        if (panel_.fields[size_t(slot)].shown) draw_field(slot, area, font.px, out);
    draw_composition(font.px);
    if (font.font) ImGui::PopFont();
}

}  // namespace q
