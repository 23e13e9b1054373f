// Where the choice menu's items lie on screen. The message window's drawing
// builds the real menu image and records each item's band; until it does, the
// bands come from this plain layout: bars of 32 rows stacked with a gap of 8,
// centred on the screen, each (width + 2) x 16 pixels wide.
#pragma once

namespace q {

struct ChoiceMenu;

void layout_choice_menu(ChoiceMenu& menu);

}  // namespace q
