// What the player reads, handed out of the engine: for the text outputs that
// learners' and translators' tools read (stdout, the clipboard, a WebSocket, a
// JSON-lines file) and for self-voicing. The engine fills one fixed-size entry
// per event and posts it; the service copies it and does the rest on its own
// thread, so posting neither blocks nor allocates.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/reading_prefs.h"

namespace q {

constexpr int kReadingItems = 10;
constexpr int kReadingItemBytes = 80;
constexpr int kReadingSpeakerBytes = 128;
constexpr int kReadingTextBytes = 1024;
constexpr uint8_t kReadingNoItem = 0xFF;

enum class ReadingKind : uint8_t {
    Page,     // a page as shown: speaker, text, scenario and message number
    Choice,   // a choice menu opened: its items
    Pick,     // the player picked item `picked` of the open menu (items repeated)
    Focus,    // the pointer or the keyboard moved onto a choice item or a dialog's button: spoken only
    Caption,  // a dialog opened: its caption in `text` (spoken only)
    Notice,   // the engine's own words, such as "self-voicing is on" (spoken only)
};

// Texts are Shift-JIS (code page 932), as the game stores them, unless `utf8`
// says they are UTF-8 already (dialog texts). Sizes count bytes.
struct ReadingEntry {
    ReadingKind kind = ReadingKind::Page;
    bool utf8 = false;
    bool skipped = false;  // a page passed while fast-forwarding
    uint16_t scenario = 0, message = 0;
    uint16_t speaker_size = 0, text_size = 0;
    uint8_t item_count = 0;
    uint8_t picked = kReadingNoItem;
    std::array<char, kReadingSpeakerBytes> speaker{};
    std::array<char, kReadingTextBytes> text{};
    std::array<std::array<char, kReadingItemBytes>, kReadingItems> items{};  // NUL-terminated
};

class Reading {
public:
    virtual ~Reading() = default;
    // Any thread; copies the entry and returns at once.
    virtual void post(const ReadingEntry& entry) = 0;
    // Which consumers take entries: the text outputs, the voice.
    virtual void set_switches(bool stream, bool voice) = 0;
    // Replaces the text outputs (the option dialog's reading page). A problem
    // with one (a port taken, a file that cannot be written) is said on stderr
    // and the others go on.
    virtual void set_outputs(const std::vector<TextTarget>& outputs) { (void)outputs; }
};

}  // namespace q
