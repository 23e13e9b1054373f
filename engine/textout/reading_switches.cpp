/*
 * Stores the text stream and voice switches, passes them to the reading service and posts a notice
 * when the voice goes on or off.
 */
#include "engine/textout/reading_switches.h"

#include <cstring>

#include "platform/reading.h"

namespace q {
namespace {

constexpr const char* kVoiceOn = "読み上げをオンにしました";
constexpr const char* kVoiceOff = "読み上げをオフにしました";

// Resets the fields a notice does not use, because the shared entry may still hold what was posted
// last. `words` must fit the entry's text buffer.
void say(TextOutState& t, Reading* out, const char* words) {
    ReadingEntry& e = t.out;
    e.kind = ReadingKind::Notice;
    e.utf8 = true;
    e.skipped = false;
    e.scenario = e.message = 0;
    e.speaker_size = 0;
    e.item_count = 0;
    e.picked = kReadingNoItem;
    const size_t n = std::strlen(words);
    std::memcpy(e.text.data(), words, n);
    e.text_size = uint16_t(n);
    out->post(e);
}

}  // namespace

void set_reading_switches(TextOutState& t, Reading* out, bool stream, bool voice) {
    const bool voice_was = t.voice;
    t.stream = stream;
    if (!stream && !voice) t.page.open = false;  // nothing gathers while both are off
    // Without a service the switches are still remembered, but no notice is posted.
    if (!out) {
        t.voice = voice;
        return;
    }
    if (voice_was && !voice) say(t, out, kVoiceOff);  // said while the voice still speaks
    out->set_switches(stream, voice);
    t.voice = voice;
    // After set_switches, so the service has the voice on before the notice arrives.
    if (voice && !voice_was) say(t, out, kVoiceOn);
}

void set_stream_skipped_pages(TextOutState& t, bool on) { t.skipped_pages = on; }

}  // namespace q
