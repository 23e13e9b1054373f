// The choice menu of the main context: opening (0x28), the hover highlight on
// every tick, the press and release that select an item into the main
// context's result variable (written through when persistent).
#pragma once
#include <cstddef>
#include <cstdint>

namespace q {

struct Engine;
struct ChoiceMenu;
struct ChoiceScreen;

// Stores item i (0-9) from `size` text bytes, cut to 79 bytes.
void set_choice_item(ChoiceMenu& menu, int i, const char* text, size_t size);

// Opens the menu whose first `count` items are stored.
void open_choice_menu(Engine& eng, uint8_t count, uint8_t width);

// The item whose band strictly contains (x, y) with x strictly inside the
// menu's edges (the last such item), or kNoChoiceItem.
uint8_t choice_item_at(const ChoiceMenu& menu, const ChoiceScreen& screen, int32_t x, int32_t y);

// Every tick while the menu is open: highlight the item under the cursor and,
// when the shown highlight moves onto an item, ask for the hover sound.
void choice_hover_step(Engine& eng);

// Left button over the window. Down: true when a menu is open (a press over an
// item is recorded). Up: true when a recorded press was finished, whether it
// selected (release over the pressed item) or not.
bool choice_on_lbutton_down(Engine& eng, int32_t x, int32_t y);
bool choice_on_lbutton_up(Engine& eng, int32_t x, int32_t y);

// The keyboard moves the highlight one item down (+1) or up (-1), wrapping
// round; from none it goes to the first (or the last) item. False when no menu
// is open.
bool choice_key_move(Engine& eng, int step);

// Enter picks the item the keyboard highlighted, as a click on it would;
// false when the keyboard highlights none.
bool choice_key_pick(Engine& eng);

// Forgets a press (command 0x22).
void clear_choice_press(Engine& eng);

// Closes an open menu without a choice (a loaded game or the title replaces the story).
void close_choice_menu(Engine& eng);

}  // namespace q
