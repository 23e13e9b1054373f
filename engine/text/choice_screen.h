// Where the choice menu's items lie on screen and what of the menu must be
// drawn again. The script owns the menu itself (its items, the highlight, the
// press); the message window places it, moves it with the window and draws it.
#pragma once
#include <array>
#include <cstdint>

namespace q {

constexpr int kChoiceMaxItems = 10;
constexpr uint8_t kNoChoiceItem = 0xFF;

struct ChoiceBand {
    int32_t top = 0, bottom = 0;             // screen rows, top-down
};

struct ChoiceScreen {
    std::array<ChoiceBand, kChoiceMaxItems> bands{};
    int32_t left = 0, right = 0;             // horizontal edges of the menu
    // Drawing requests: the whole menu, or the two items whose highlight changed.
    bool redraw = false;
    bool highlight_changed = false;
    std::array<uint8_t, 2> changed_items{kNoChoiceItem, kNoChoiceItem};
};

// The whole menu is drawn again at the next present.
void request_choice_redraw(ChoiceScreen& s);

// The highlight moved from item `was` to item `now` (either may be
// kNoChoiceItem): only those two are drawn again.
void note_highlight_change(ChoiceScreen& s, uint8_t was, uint8_t now);

}  // namespace q
