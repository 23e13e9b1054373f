// Where the choice menu's items lie on screen: the message window's drawing
// builds the menu's images from the choice bars of the system image and records
// each item's band and the menu's edges. Without bar pieces the bands come from
// a plain layout: bars of 32 rows stacked with a gap of 8, centred on the
// screen, each (width + 2) x 16 pixels wide.
#pragma once

namespace q {

struct Engine;

void layout_choice_menu(Engine& eng);

}  // namespace q
