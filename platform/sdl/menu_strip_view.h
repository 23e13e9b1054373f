// The menu strip drawn with Dear ImGui: items left to right, greyed items
// disabled, right-aligned items at the right edge, access keys underlined.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/menu_model.h"

namespace q {

// A menu text without its access-key marker: "終了(&X)" -> "終了(X)", "&&" -> "&".
// `access` gets the byte offset of the marked character in the result, or -1.
std::string menu_label(std::string_view text, int& access);

class MenuStripView {
public:
    // Takes a new strip; the labels are prepared here, not in every frame.
    void set(const MenuStrip& strip);
    // Draws the strip across the top of the window (logical units) inside an ImGui
    // frame; returns the identifier of the enabled item clicked, or -1.
    int draw(float width, float height);
    // Where the last draw put item `i` (logical units) and its identifier;
    // false when not drawn.
    bool item_rect(int i, int32_t& id, float& x, float& y, float& w, float& h) const;

private:
    struct Item {
        int32_t id = 0;
        std::string label;
        int access = -1;
        bool enabled = true;
        bool right_aligned = false;
        float width = 0;
        float x = 0, y = 0;  // where the last draw put it
    };
    bool draw_item(const Item& item, float height);
    float tail_start(float width, int& first_right) const;
    float measure(float padding);
    float padding_ = 0;  // blank on each side of an item's text, at the strip's font scale

    std::array<Item, std::tuple_size_v<decltype(MenuStrip::items)>> items_;
    int count_ = 0;
    float drawn_height_ = 0;  // 0 until drawn
};

}  // namespace q
