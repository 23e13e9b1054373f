/*
 * Forwards the choice menu's layout to the text side's image builder.
 */
#include "engine/script/choice_layout.h"

#include "engine/text/choice_draw.h"

namespace q {

void layout_choice_menu(Engine& eng) { build_choice_menu(eng); }

}  // namespace q
