/*
 * Records redraw requests as flags and item numbers in ChoiceScreen; nothing is drawn here.
 */
#include "engine/text/choice_screen.h"

namespace q {

void request_choice_redraw(ChoiceScreen& s) { s.redraw = true; }

void note_highlight_change(ChoiceScreen& s, uint8_t was, uint8_t now) {
    s.changed_items = {was, now};
    s.highlight_changed = true;
}

}  // namespace q
