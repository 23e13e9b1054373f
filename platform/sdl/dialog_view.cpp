#include "platform/sdl/dialog_view.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/window.h"

namespace q {
namespace {


// The receiver finds the control by its index in the panel, carried in `id`; `delta` holds a
// slider's value or a combo's choice and stays 0 for a press.
Event control_event(EventType type, int index, int32_t value = 0) {
    Event e{type};
    e.id = index;
    e.delta = value;
    return e;
}

ImU32 colour(ImGuiCol c) { return ImGui::GetColorU32(c); }

struct Reload {
    const char* text;
    bool* pending;
    bool replaced = false;
};

int take_engine_text(ImGuiInputTextCallbackData* data) {
    auto* r = static_cast<Reload*>(data->UserData);
    if (!*r->pending) return 0;
    *r->pending = false;
    data->DeleteChars(0, data->BufTextLen);  // the field's own copy, not the view's buffer
    data->InsertChars(0, r->text);
    data->CursorPos = data->SelectionStart = data->SelectionEnd = data->BufTextLen;
    r->replaced = true;
    return 0;
}

// The dialog's rectangles were laid out for a narrower system font. A label
// may run on past its own rectangle into free room (see label_room); only a
// label wider than even that is drawn smaller until it fits (never below 60 %),
// which a glyph atlas made for one size shows poorly.
float fitting_scale(const std::string& text, float room, float base) {
    // Measured at the font scale now in force, so the window must be at `base` when this is
    // called. A label 120 wide in a room of 90 gets 0.75 of the base; in a room of 60 it would
    // need 0.5 and stops at 0.6.
    float tw = ImGui::CalcTextSize(text.c_str()).x;
    if (tw <= room || tw <= 0) return base;
    return base * std::max(0.6f, room / tw);
}

// Draws one labelled control at the scale its label fits in, then restores the dialog's.
template <class Draw>
bool with_fitted_label(const std::string& text, float room, float base, Draw draw) {
    ImGui::SetWindowFontScale(fitting_scale(text, room, base));
    bool pressed = draw();
    // Put back before returning, or the next control would be measured and drawn at this label's
    // scale.
    ImGui::SetWindowFontScale(base);
    return pressed;
}

}  // namespace

void DialogView::set_picture(std::string_view name, void* texture) {
    for (Picture& p : pictures_)
        if (p.name == name || !p.texture) {
            p.name.assign(name);
            p.texture = texture;
            return;
        }
}

void* DialogView::picture(const std::string& name) const {
    for (const Picture& p : pictures_)
        if (p.texture && p.name == name) return p.texture;
    return nullptr;
}

void DialogView::set(const DialogPanel* panel) {
    shown_ = panel != nullptr;
    if (!panel) return;
    panel_ = *panel;
    for (int i = 0; i < panel_.count; ++i) {
        const PanelControl& c = panel_.controls[size_t(i)];
        if (c.kind != PanelKind::Edit) continue;
        std::array<char, 64>& buf = edits_[size_t(i)];
        if (c.text_value == buf.data()) continue;
        std::strncpy(buf.data(), c.text_value.c_str(), buf.size() - 1);
        buf.back() = '\0';
        reload_[size_t(i)] = true;
    }
}

// How far (client pixels from its left edge) a control's label may reach: to
// the next visible control beside it on its row, or to the inside of the group
// box around it, or to the dialog's edge.
float DialogView::label_room(int i) const {
    constexpr int kGap = 3, kFrameInset = 6;
    const PanelControl& c = panel_.controls[size_t(i)];
    int right = panel_.width - kGap;
    for (int k = 0; k < panel_.count; ++k) {
        const PanelControl& o = panel_.controls[size_t(k)];
        if (k == i || !o.visible) continue;
        const bool rows_meet = o.y < c.y + c.h && o.y + o.h > c.y;
        const bool around = o.kind == PanelKind::Group && o.x <= c.x && o.x + o.w >= c.x + c.w && o.y <= c.y &&
                            o.y + o.h >= c.y + c.h;
        if (around) right = std::min(right, o.x + o.w - kFrameInset);
        else if (rows_meet && o.kind != PanelKind::Group && o.x > c.x) right = std::min(right, o.x - kGap);
    }
    return float(std::max(right - c.x, int(c.w)));
}

// The tab strip's labels were measured for another face: the strip keeps its
// extent, each tab gets the width its label needs and the rest is shared out
// in proportion (when the labels need more than the strip, they share it).
void DialogView::lay_out_tabs(float s) {
    tab_x_.fill(-1);
    float need_sum = 0;
    int left = 1 << 20, right = -(1 << 20);
    const float pad = 2 * ImGui::GetStyle().FramePadding.x + 2;
    std::array<float, kPanelControls> need{};
    for (int i = 0; i < panel_.count; ++i) {
        const PanelControl& c = panel_.controls[size_t(i)];
        if (c.kind != PanelKind::Tab || !c.visible) continue;
        need[size_t(i)] = (ImGui::CalcTextSize(c.text.c_str()).x + pad) / s;  // client pixels
        need_sum += need[size_t(i)];
        left = std::min(left, int(c.x));
        right = std::max(right, c.x + c.w);
    }
    if (need_sum <= 0) return;
    const float strip = float(right - left), spare = std::max(0.0f, strip - need_sum);
    const float squeeze = need_sum > strip ? strip / need_sum : 1.0f;
    float x = float(left);
    for (int i = 0; i < panel_.count; ++i) {  // the table holds the tabs left to right
        if (need[size_t(i)] <= 0) continue;
        const float w = need[size_t(i)] * squeeze + spare * need[size_t(i)] / need_sum;
        tab_x_[size_t(i)] = x;
        tab_w_[size_t(i)] = w;
        x += w;
    }
}

// A text of several lines, wrapped to its rectangle, which was laid out for a
// 12-pixel face: when the lines it makes in this face do not fit the
// rectangle's height, the text is set a little smaller (to 90 %) until they do,
// and failing that its lines are set closer, so that it never runs into the
// control below.
void DialogView::draw_wrapped(const std::string& text, ImVec2 pos, ImVec2 size) {
    ImFont* font = ImGui::GetFont();
    const float full = ImGui::GetFontSize();
    std::array<std::pair<const char*, const char*>, 16> lines{};
    size_t n = 0;
    auto wrap = [&](float fs) {
        n = 0;
        const char* s = text.c_str();
        const char* end = s + text.size();
        while (s < end && n < lines.size()) {
            const char* nl = std::find(s, end, '\n');
            const char* cut = font->CalcWordWrapPositionA(fs / font->FontSize, s, nl, size.x);
            if (cut == s && s < nl) cut = s + 1;
            lines[n++] = {s, cut};
            s = cut;
            while (s < end && (*s == ' ' || *s == '\n')) ++s;
        }
    };
    const size_t room = std::max<size_t>(1, size_t((size.y + 1.0f) / full));  // lines of the full size
    float fs = full;
    for (float k : {1.0f, 0.975f, 0.95f, 0.925f, 0.9f}) {
        fs = full * k;
        wrap(fs);
        if (n <= room) break;
    }
    if (n > room) wrap(fs = full);
    const float step = n > 1 ? std::max(fs * 0.9f, std::min(fs, size.y / float(n))) : fs;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    for (size_t i = 0; i < n; ++i)
        draw->AddText(font, fs, ImVec2(pos.x, pos.y + float(i) * step), colour(ImGuiCol_Text), lines[i].first,
                      lines[i].second);
}

// Each control at its place; `scale` turns client pixels into logical units.
void DialogView::draw_control(int i, float s, float ox, float oy, std::vector<Event>& out) {
    const PanelControl& c = panel_.controls[size_t(i)];
    rects_[size_t(i)] = Rect{};
    if (!c.visible) return;
    const bool laid_out = c.kind == PanelKind::Tab && tab_x_[size_t(i)] >= 0;
    ImVec2 pos(ox + (laid_out ? tab_x_[size_t(i)] : float(c.x)) * s, oy + float(c.y) * s);
    ImVec2 size((laid_out ? tab_w_[size_t(i)] : float(c.w)) * s, float(c.h) * s);
    rects_[size_t(i)] = Rect{pos.x, pos.y, size.x, size.y, true};
    ImDrawList* draw = ImGui::GetWindowDrawList();
    ImGui::PushID(i);
    ImGui::SetCursorScreenPos(pos);
    if (!c.enabled) ImGui::BeginDisabled();
    switch (c.kind) {
        case PanelKind::Static: {
            if (c.centred) {  // one line, centred on its rectangle even when wider
                float tw = ImGui::CalcTextSize(c.text.c_str()).x;
                ImGui::SetCursorScreenPos(ImVec2(pos.x + (size.x - tw) * 0.5f, pos.y));
                ImGui::TextUnformatted(c.text.c_str());
                break;
            }
            if (c.h <= 24 && c.text.find(' ') == std::string::npos) {  // a one-line label shrinks, never wraps
                with_fitted_label(c.text, label_room(i) * s, base_scale_, [&] {
                    ImGui::TextUnformatted(c.text.c_str());
                    return false;
                });
                break;
            }
            draw_wrapped(c.text, pos, size);
            break;
        }
        case PanelKind::Group: {
            float fh = ImGui::GetFontSize();
            draw->AddRect(ImVec2(pos.x, pos.y + fh * 0.5f), ImVec2(pos.x + size.x, pos.y + size.y),
                          colour(ImGuiCol_Border));
            ImVec2 t(pos.x + 8 * s, pos.y);
            ImVec2 te = ImGui::CalcTextSize(c.text.c_str());
            draw->AddRectFilled(ImVec2(t.x - 2, t.y), ImVec2(t.x + te.x + 2, t.y + te.y), colour(ImGuiCol_WindowBg));
            draw->AddText(t, colour(ImGuiCol_Text), c.text.c_str());
            break;
        }
        case PanelKind::PictureButton:
            if (void* tex = picture(c.text)) {
                if (ImGui::Button("##picture", size)) out.push_back(control_event(EventType::DialogPress, i));
                const float inset = 2.0f * s;
                draw->AddImage(tex, ImVec2(pos.x + inset, pos.y + inset),
                               ImVec2(pos.x + size.x - inset, pos.y + size.y - inset));
                if (i == panel_.focus)
                    draw->AddRect(ImVec2(pos.x + 3, pos.y + 3), ImVec2(pos.x + size.x - 3, pos.y + size.y - 3),
                                  colour(ImGuiCol_NavHighlight));
                break;
            }
            [[fallthrough]];
        case PanelKind::Button: {
            if (c.is_default) ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 2.0f);
            if (ImGui::Button(c.text.c_str(), size)) out.push_back(control_event(EventType::DialogPress, i));
            if (c.is_default) ImGui::PopStyleVar();
            if (i == panel_.focus)
                draw->AddRect(ImVec2(pos.x + 3, pos.y + 3), ImVec2(pos.x + size.x - 3, pos.y + size.y - 3),
                              colour(ImGuiCol_NavHighlight));
            break;
        }
        case PanelKind::Radio: {
            const ImGuiStyle& style = ImGui::GetStyle();
            float room = label_room(i) * s - ImGui::GetFrameHeight() - style.ItemInnerSpacing.x;
            if (with_fitted_label(c.text, room, base_scale_,
                                  [&] { return ImGui::RadioButton(c.text.c_str(), c.value != 0); }))
                out.push_back(control_event(EventType::DialogPress, i));
            break;
        }
        case PanelKind::Tab: {
            ImGui::PushStyleColor(ImGuiCol_Button, colour(c.value ? ImGuiCol_TabActive : ImGuiCol_Tab));
            float room = size.x - 2 * ImGui::GetStyle().FramePadding.x - 2;
            if (with_fitted_label(c.text, room, base_scale_, [&] { return ImGui::Button(c.text.c_str(), size); }))
                out.push_back(control_event(EventType::DialogPress, i));
            ImGui::PopStyleColor();
            break;
        }
        case PanelKind::Slider: {
            int v = c.value;
            ImGui::SetNextItemWidth(size.x);
            if (ImGui::SliderInt("##s", &v, c.min, c.max, "")) out.push_back(control_event(EventType::DialogSet, i, v));
            break;
        }
        case PanelKind::Edit: {
            std::array<char, 64>& buf = edits_[size_t(i)];
            ImGui::SetNextItemWidth(size.x);
            // A field being typed into keeps its own copy of the text and would
            // write it back over the engine's clamped value in every frame, and
            // the engine would clamp it again, for ever: the engine's text
            // replaces the field's copy instead, the caret at its end.
            Reload reload{buf.data(), &reload_[size_t(i)]};
            const ImGuiInputTextFlags flags = ImGuiInputTextFlags_CharsDecimal | ImGuiInputTextFlags_CallbackAlways;
            if (ImGui::InputText("##e", buf.data(), buf.size(), flags, take_engine_text, &reload) &&
                !reload.replaced) {
                Event e = control_event(EventType::DialogSet, i);
                e.text = buf.data();
                if (e.text.empty()) e.text = " ";  // an empty edit still reads as text
                out.push_back(std::move(e));
            }
            if (ImGui::IsItemActive()) typing_ = i;
            else reload_[size_t(i)] = false;  // an idle field shows the buffer as it is
            break;
        }
        case PanelKind::Combo: {
            const char* shown = c.value >= 0 && size_t(c.value) < panel_.choices.size()
                                    ? panel_.choices[size_t(c.value)].c_str()
                                    : "";
            ImGui::SetNextItemWidth(size.x);
            if (ImGui::BeginCombo("##c", shown)) {
                for (size_t k = 0; k < panel_.choices.size(); ++k)
                    if (ImGui::Selectable(panel_.choices[k].c_str(), int(k) == c.value))
                        out.push_back(control_event(EventType::DialogSet, i, int32_t(k)));
                ImGui::EndCombo();
            }
            break;
        }
        case PanelKind::Picture:
            if (void* tex = picture(c.text)) {
                draw->AddImage(tex, pos, ImVec2(pos.x + size.x, pos.y + size.y));
                break;
            }
            draw->AddRectFilled(pos, ImVec2(pos.x + size.x, pos.y + size.y), colour(ImGuiCol_FrameBg));
            draw->AddText(ImVec2(pos.x + 6 * s, pos.y + 6 * s), colour(ImGuiCol_Text), c.text.c_str());
            break;
    }
    if (!c.enabled) ImGui::EndDisabled();
    ImGui::PopID();
}

void DialogView::draw(const GameArea& area, const DialogFont& font, std::vector<Event>& out) {
    typing_ = -1;
    if (!shown_) return;
    // The picture's scale in logical units: the dialog grows with the frame.
    float s = float(area.w) / area.pixels_per_unit_x / float(kScreenWidth);
    if (s <= 0) return;
    // The font made for this scale, drawn at its own size (1 when it was made
    // for exactly this scale); the caption uses it too, so that it grows with
    // the dialog and its bar is as high as the text needs.
    if (font.font) ImGui::PushFont(font.font);
    base_scale_ = ImGuiLayer::dialog_text_scale(s) * font.interface_px / (font.font ? font.px : font.interface_px);
    const float title_h = ImGuiLayer::dialog_text_scale(s) * font.interface_px + 2.0f * ImGui::GetStyle().FramePadding.y;
    float w = float(panel_.width) * s, h = float(panel_.height) * s + title_h;
    float ax = float(area.x) / area.pixels_per_unit_x, ay = float(area.y) / area.pixels_per_unit_y;
    float aw = float(area.w) / area.pixels_per_unit_x, ah = float(area.h) / area.pixels_per_unit_y;
    ImVec2 at(ax + (aw - w) * 0.5f, ay + (ah - h) * 0.5f);
    if (panel_.centre_on_desktop) at = ImVec2((float(area.window_w) - w) * 0.5f, (float(area.window_h) - h) * 0.5f);
    ImGui::SetNextWindowPos(at);
    ImGui::SetNextWindowSize(ImVec2(w, h));
    // The dialog keeps the keyboard, but not over its own drop-down list:
    // focusing the dialog closes the popups above it.
    if (!ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId)) ImGui::SetNextWindowFocus();
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar;
    std::string title = panel_.caption + "###dialog";
    const bool open = ImGui::Begin(title.c_str(), nullptr, flags);
    ImGui::PopStyleVar();  // the drop-down list's own window keeps its padding
    if (open) {
        ImGui::SetWindowFontScale(base_scale_);  // the caption bar reads it in the next frame
        ImVec2 origin = ImGui::GetWindowPos();
        float oy = origin.y + title_h;
        lay_out_tabs(s);
        // Group boxes are frames behind the controls: drawn first, so that a
        // text that reaches into a frame's title stays readable over it.
        for (bool groups : {true, false})
            for (int i = 0; i < panel_.count; ++i)
                if ((panel_.controls[size_t(i)].kind == PanelKind::Group) == groups) draw_control(i, s, origin.x, oy, out);
        ImGui::Dummy(ImVec2(0, 0));
    }
    ImGui::End();
    if (font.font) ImGui::PopFont();
}

}  // namespace q
