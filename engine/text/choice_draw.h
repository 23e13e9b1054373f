// The choice menu's drawing: when the menu opens, each item becomes an image
// row built from the left piece, the width byte's count of middle pieces and
// the right piece of a choice bar, with the item text in the message font;
// plain items use bar A, the highlighted one bar B. The rows are stacked, the
// menu is centred on the screen, and each item's band is recorded for the
// hover test.
#pragma once

#include "engine/text/message_state.h"

namespace q {

struct Engine;

// Builds both images and sets the menu's edges and item bands. Without bar
// pieces (no system image) the bands come from a plain layout of 32-row bars.
void build_choice_menu(Engine& eng);

// Screen rectangles of the whole menu and of one item at the window's place.
ScreenRect choice_menu_rect(const Engine& eng);
ScreenRect choice_item_rect(const Engine& eng, int item);

// Draws one item's row, highlighted or plain, over the frame.
void draw_choice_item(Engine& eng, int item, bool highlighted);

// The two images, memory included, while no menu is built.
void release_choice_images(ChoiceImages& images);

}  // namespace q
