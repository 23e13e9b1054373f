// The events file of a headless run: one timed entry per line, virtual
// milliseconds first, then a verb and its words. '#' starts a comment; blank
// lines are ignored. The verbs come from a table, so a subsystem can add its own.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "platform/events.h"

namespace q {

enum class TimedKind : uint8_t {
    Input,   // `event` goes to the window
    Answer,  // `text` is the button the next message box or dialog gets
    Other,   // a verb added by a subsystem: `verb`, and `text` with the rest of the line
};

struct TimedEntry {
    uint32_t ms = 0;
    int line = 0;  // where it was written
    TimedKind kind = TimedKind::Input;
    Event event;
    std::string text;
    std::string verb;
};

// One line after its time: the verb, the words after it, and the rest of the
// line after the verb with the outer blanks trimmed.
struct VerbLine {
    std::string_view verb;
    std::vector<std::string_view> words;
    std::string_view rest;
};

// Appends the entries of one line to `out` (which holds the line's time and number
// in `base`); an error with a short problem when the words do not fit.
using VerbParser = Status (*)(const VerbLine& line, const TimedEntry& base, std::vector<TimedEntry>& out);

struct EventVerb {
    std::string_view name;
    VerbParser parse;
};

// click, rclick, lbutton, rbutton, move, wheel, key, menu, close, answer.
std::span<const EventVerb> standard_event_verbs();

// Parses events text. Entries come out sorted by time; entries of the same time
// keep the order of the file. A malformed line fails with "NAME:LINE: problem".
Status parse_events_text(std::string_view text, const std::string& name, std::span<const EventVerb> verbs,
                         std::vector<TimedEntry>& out);

// Reads and parses an events file ("PATH: cannot read" when it cannot be opened).
Status load_events_file(const std::string& path, std::span<const EventVerb> verbs, std::vector<TimedEntry>& out);

// Key names as written in events files: Enter Space Esc Home End PageUp PageDown Ctrl Alt F4.
bool key_from_name(std::string_view name, Key& key);
const char* key_name(Key key);

}  // namespace q
