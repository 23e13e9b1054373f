// Gathering a page's text as the text commands lay it out, and handing it out
// once, when the page is shown.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/resources/game_config.h"
#include "engine/textout/textout_state.h"

namespace q {

class Reading;
using NameTable = std::array<NameRecord, kNameRecords>;

// Whether a page was shown to the player or passed while fast-forwarding.
enum class PagePass : bool { Shown = false, Skipped = true };

// The descrambled text of a speaker name (0x01) or a message text (0x00) of
// the page; the first after a page went out starts the next page.
void stream_speaker(TextOutState& t, const uint8_t* name, size_t size, const NameTable& names);
void stream_text(TextOutState& t, const uint8_t* text, size_t size, const NameTable& names);

// The page waits for the player (0x03, 0x04): it goes out with its scenario and
// message number, unless it was passed while fast-forwarding and those pages
// are not asked for. Nothing goes out when neither the stream nor the voice is on.
// `name_shown`: the window shows a speaker's name with the page (the last
// speaker's, until a closed speech drops it).
void stream_page_shown(TextOutState& t, Reading* out, uint16_t scenario, uint16_t message, PagePass pass,
                       bool name_shown);

// A page that leaves without a wait (a choice or a backlog push follows its
// text): it goes out as shown, with message number 0.
void stream_open_page(TextOutState& t, Reading* out, uint16_t scenario, bool name_shown);

// The story was replaced (a load, the return to the title): a page being
// gathered that never waited is dropped, so that it does not run into the next.
void stream_drop_page(TextOutState& t);

// Appends Shift-JIS text with its codes resolved to `dst` (holding `size`
// bytes of `capacity`): FF 01 a line break, FF 100-151 the current name of
// that record; colour codes and others are dropped; a character is never cut
// in two at the end. Returns the new size.
uint16_t resolve_text_codes(const uint8_t* text, size_t n, const NameTable& names, char* dst, uint16_t size,
                            size_t capacity);

}  // namespace q
