// The text as the player reads it, on its way out of the engine: the switches
// of the text stream and of self-voicing, the page being gathered until it is
// shown, what was last said of a choice menu or dialog, and how many entries
// went out. Guarded by the engine lock.
#pragma once
#include <array>
#include <cstdint>

#include "platform/reading.h"

namespace q {

// The page as its text commands lay it out: speaker and text in Shift-JIS with
// the name codes resolved, the colour codes left out and line breaks as '\n'.
struct StreamPage {
    bool open = false;  // text has come since the last page went out
    uint16_t speaker_size = 0, text_size = 0;
    std::array<char, kReadingSpeakerBytes> speaker{};
    std::array<char, kReadingTextBytes> text{};
};

struct TextOutState {
    bool stream = false;         // the text outputs take entries
    bool voice = false;          // self-voicing
    bool skipped_pages = false;  // pages passed while fast-forwarding go out too
    StreamPage page;
    uint8_t focus_item = kReadingNoItem;  // the choice item last said
    bool dialog_open = false;             // the dialog last said, and its focused control
    int32_t dialog_focus = -1;
    uint32_t pages = 0, skipped = 0, choices = 0, picks = 0;  // entries that went out
    ReadingEntry out;            // the entry being filled, kept here so that posting takes no stack
};

}  // namespace q
