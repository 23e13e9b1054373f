// The choice menu and the dialogs as the player meets them: the items when a
// menu opens and the one picked (the text outputs and the voice), the item or
// button the player moves onto and a dialog's caption (the voice only).
#pragma once
#include <array>
#include <cstdint>

#include "engine/textout/textout_state.h"

namespace q {

class Reading;
struct DialogPanel;
using ChoiceItems = std::array<std::array<char, kReadingItemBytes>, kReadingItems>;

void stream_choice_open(TextOutState& t, Reading* out, uint16_t scenario, const ChoiceItems& items, uint8_t count);
void stream_choice_pick(TextOutState& t, Reading* out, uint16_t scenario, const ChoiceItems& items, uint8_t count,
                        uint8_t picked);
// The highlighted item changed (kReadingNoItem: none); a new item is said.
void stream_choice_focus(TextOutState& t, Reading* out, const ChoiceItems& items, uint8_t count, uint8_t item);

// The dialog the window shows (nullptr: none): a newly opened one's caption is
// said (with its texts, for a dialog without tabs: a question or a message),
// then its focused control whenever the focus moves.
void stream_dialog(TextOutState& t, Reading* out, const DialogPanel* panel);

}  // namespace q
