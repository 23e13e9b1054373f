#include "platform/sdl/menu_strip_view.h"

#include <imgui.h>

#include <algorithm>

namespace q {
namespace {

constexpr float kItemPadding = 7.0f;  // blank on each side of an item's text

constexpr ImGuiWindowFlags kStripFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav |
                                         ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing;

// Length in bytes of the character at `at`, which must lie inside `s`, told from its lead byte:
// 0xE3 >> 4 is 14, so three bytes. An invalid lead byte counts as one, and a character cut off by
// the end is shortened to what remains.
size_t utf8_length(std::string_view s, size_t at) {
    unsigned char c = (unsigned char)s[at];
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    return at + n <= s.size() ? n : s.size() - at;
}

// `access` is a byte offset into the label. The line runs between the widths of the text before
// and after that character, so it fits wide characters too.
void draw_underline(std::string_view label, int access, ImVec2 text_pos, ImU32 color) {
    if (access < 0 || size_t(access) >= label.size()) return;
    float x0 = ImGui::CalcTextSize(label.data(), label.data() + access).x;
    size_t end = size_t(access) + utf8_length(label, size_t(access));
    float x1 = ImGui::CalcTextSize(label.data(), label.data() + end).x;
    float y = text_pos.y + ImGui::GetFontSize();
    ImGui::GetWindowDrawList()->AddLine(ImVec2(text_pos.x + x0, y), ImVec2(text_pos.x + x1, y), color);
}

}  // namespace

// Removes the '&' marks: "E&xit && go" becomes "Exit & go" with access 1. The first single '&'
// that has a character after it sets access, as an offset into the output; a doubled one gives a
// literal '&', and a trailing one is dropped.
std::string menu_label(std::string_view text, int& access) {
    std::string out;
    access = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') { out += text[i]; continue; }
        if (i + 1 < text.size() && text[i + 1] == '&') { out += '&'; ++i; continue; }
        if (i + 1 < text.size() && access < 0) access = int(out.size());
    }
    return out;
}

void MenuStripView::set(const MenuStrip& strip) {
    count_ = std::clamp(strip.count, 0, int(items_.size()));
    for (int i = 0; i < count_; ++i) {
        const MenuItem& in = strip.items[size_t(i)];
        Item& out = items_[size_t(i)];
        out.id = in.id;
        out.label = menu_label(in.text, out.access);
        out.enabled = in.enabled;
        out.right_aligned = in.right_aligned;
        out.width = 0;  // placed again by the next draw
    }
}

// One item as a button the size of its text; true when clicked.
bool MenuStripView::draw_item(const Item& item, float height) {
    ImGui::PushID(item.id);
    ImVec2 pos = ImGui::GetCursorScreenPos();
    ImVec2 end(pos.x + item.width, pos.y + height);
    bool clicked = ImGui::InvisibleButton("item", ImVec2(item.width, height)) && item.enabled;
    // The mouse position of this frame decides, so that one frame after a move
    // already shows the highlight.
    bool hovered = item.enabled && ImGui::IsMouseHoveringRect(pos, end);
    bool held = hovered && ImGui::IsItemActive();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    if (hovered)
        draw->AddRectFilled(pos, end,
                            ImGui::GetColorU32(held ? ImGuiCol_HeaderActive : ImGuiCol_HeaderHovered));
    ImU32 color = ImGui::GetColorU32(item.enabled ? ImGuiCol_Text : ImGuiCol_TextDisabled);
    ImVec2 text_pos(pos.x + padding_, pos.y + (height - ImGui::GetFontSize()) * 0.5f);
    draw->AddText(text_pos, color, item.label.c_str());
    draw_underline(item.label, item.access, text_pos, color);
    ImGui::SameLine(0, 0);
    ImGui::PopID();
    return clicked;
}

// The x where the right-aligned tail begins: the tail is every item from the
// first right-aligned one on, ending at the right edge.
float MenuStripView::tail_start(float width, int& first_right) const {
    // Without a right-aligned item the tail is empty and starts at `width`. With width 640 and
    // items of 50, 60 and 40, the second one flagged, the tail is 100 wide and starts at 540.
    first_right = count_;
    for (int i = 0; i < count_; ++i)
        if (items_[size_t(i)].right_aligned) { first_right = i; break; }
    float tail = 0;
    for (int i = first_right; i < count_; ++i) tail += items_[size_t(i)].width;
    return width - tail;
}

// Each item's width at the strip's font scale; the total.
float MenuStripView::measure(float padding) {
    padding_ = padding;
    float total = 0;
    for (int i = 0; i < count_; ++i) {
        items_[size_t(i)].width = ImGui::CalcTextSize(items_[size_t(i)].label.c_str()).x + 2 * padding;
        total += items_[size_t(i)].width;
    }
    return total;
}

bool MenuStripView::item_rect(int i, int32_t& id, float& x, float& y, float& w, float& h) const {
    if (i < 0 || i >= count_ || drawn_height_ <= 0) return false;
    const Item& item = items_[size_t(i)];
    if (item.width <= 0) return false;  // set anew, not drawn since
    id = item.id;
    x = item.x, y = item.y, w = item.width, h = drawn_height_;
    return true;
}

int MenuStripView::draw(float width, float height) {
    drawn_height_ = height;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(width, height));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));  // the strip is lower than ImGui's minimum
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImGui::GetColorU32(ImGuiCol_MenuBarBg));
    int clicked = -1;
    if (ImGui::Begin("##menu-strip", nullptr, kStripFlags)) {
        // Items wider together than the window (the 640-pixel window holds ten
        // only just) are drawn in a smaller font, so that none is cut off.
        ImGui::SetWindowFontScale(1.0f);
        const float natural = measure(kItemPadding);
        if (natural > width && natural > 0) {
            ImGui::SetWindowFontScale(std::max(0.5f, width / natural));
            measure(kItemPadding * std::max(0.5f, width / natural));
        }
        int first_right = count_;
        float right_x = tail_start(width, first_right);
        for (int i = 0; i < count_; ++i) {
            if (i == first_right && ImGui::GetCursorPosX() < right_x) ImGui::SetCursorPosX(right_x);
            items_[size_t(i)].x = ImGui::GetCursorScreenPos().x;
            items_[size_t(i)].y = ImGui::GetCursorScreenPos().y;
            if (draw_item(items_[size_t(i)], height)) clicked = items_[size_t(i)].id;
        }
    }
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(5);
    return clicked;
}

}  // namespace q
