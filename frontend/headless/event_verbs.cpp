// The standard verbs of events files.
#include <array>
#include <charconv>

#include "frontend/headless/events_file.h"
#include "platform/window.h"

namespace q {
namespace {

// Callers run this before they index `line.words`, since a line may have fewer words than the verb
// needs.
bool need_words(const VerbLine& line, size_t count, const char* usage, std::string& problem) {
    if (line.words.size() == count) return true;
    problem = std::string("expected \"") + usage + "\"";
    return false;
}

// Reads the whole word as a decimal number within low..high. `out` is written only on success, so
// a caller must not read it after a false return.
bool parse_int(std::string_view word, long long low, long long high, int32_t& out) {
    long long v = 0;
    const char* end = word.data() + word.size();
    // from_chars accepts a minus sign but no plus, so a leading plus is skipped here and "+120"
    // gives 120. An empty word leaves nothing to read and fails.
    auto [p, ec] = std::from_chars(word.data() + (!word.empty() && word[0] == '+'), end, v);
    // Comparing `p` with `end` refuses trailing characters: "12px" stops at the p. The range is
    // checked on the wide value, before it is narrowed to 32 bits.
    if (ec != std::errc() || p != end || v < low || v > high) return false;
    out = int32_t(v);
    return true;
}

bool parse_point(std::string_view xw, std::string_view yw, int32_t& x, int32_t& y, std::string& problem) {
    // Coordinates start at 0, so a value equal to the screen width is already outside and is
    // refused.
    if (!parse_int(xw, 0, kScreenWidth - 1, x)) {
        problem = "x must be a number from 0 to " + std::to_string(kScreenWidth - 1) + ", not \"" + std::string(xw) + "\"";
        return false;
    }
    if (!parse_int(yw, 0, kScreenHeight - 1, y)) {
        problem = "y must be a number from 0 to " + std::to_string(kScreenHeight - 1) + ", not \"" + std::string(yw) + "\"";
        return false;
    }
    return true;
}

// Appends one input entry. Verbs that also carry a key, delta, identifier or text set it through
// out.back() straight afterwards, so nothing else may be appended in between.
void add_input(const TimedEntry& base, EventType type, std::vector<TimedEntry>& out, int32_t x = 0, int32_t y = 0) {
    // The copy keeps the line's time and number. All entries made from one line thus share a time,
    // and the stable sort in parse_events_text leaves them in the order they were appended.
    TimedEntry e = base;
    e.kind = TimedKind::Input;
    e.event.type = type;
    e.event.x = x;
    e.event.y = y;
    out.push_back(e);
}

// A click moves the mouse onto the point, then presses and releases the button.
bool parse_click_with(EventType down, EventType up, const VerbLine& line, const TimedEntry& base,
                      std::vector<TimedEntry>& out, std::string& problem, const char* usage) {
    int32_t x, y;
    // The order matters: the word count is checked first, so words[0] and words[1] exist when they
    // are read. Nothing has been appended yet if either check fails.
    if (!need_words(line, 2, usage, problem) || !parse_point(line.words[0], line.words[1], x, y, problem)) return false;
    // "500 click 100 200" gives a move, a press and a release at (100, 200), all due at 500 ms.
    add_input(base, EventType::MouseMove, out, x, y);
    add_input(base, down, out, x, y);
    add_input(base, up, out, x, y);
    return true;
}

bool parse_click(const VerbLine& l, const TimedEntry& b, std::vector<TimedEntry>& o, std::string& p) {
    return parse_click_with(EventType::LButtonDown, EventType::LButtonUp, l, b, o, p, "MS click X Y");
}

bool parse_rclick(const VerbLine& l, const TimedEntry& b, std::vector<TimedEntry>& o, std::string& p) {
    return parse_click_with(EventType::RButtonDown, EventType::RButtonUp, l, b, o, p, "MS rclick X Y");
}

// Adds one side of a button only, so a drag can be written as a press, some moves and a later
// release. No mouse move is added; the point travels in the button event itself.
bool parse_button_with(EventType down, EventType up, const VerbLine& line, const TimedEntry& base,
                       std::vector<TimedEntry>& out, std::string& problem, const char* usage) {
    int32_t x, y;
    if (!need_words(line, 3, usage, problem)) return false;
    std::string_view dir = line.words[0];
    if (dir != "down" && dir != "up") {
        problem = "expected down or up, not \"" + std::string(dir) + "\"";
        return false;
    }
    if (!parse_point(line.words[1], line.words[2], x, y, problem)) return false;
    add_input(base, dir == "down" ? down : up, out, x, y);
    return true;
}

bool parse_lbutton(const VerbLine& l, const TimedEntry& b, std::vector<TimedEntry>& o, std::string& p) {
    return parse_button_with(EventType::LButtonDown, EventType::LButtonUp, l, b, o, p, "MS lbutton down|up X Y");
}

bool parse_rbutton(const VerbLine& l, const TimedEntry& b, std::vector<TimedEntry>& o, std::string& p) {
    return parse_button_with(EventType::RButtonDown, EventType::RButtonUp, l, b, o, p, "MS rbutton down|up X Y");
}

bool parse_move(const VerbLine& line, const TimedEntry& base, std::vector<TimedEntry>& out, std::string& problem) {
    int32_t x, y;
    if (!need_words(line, 2, "MS move X Y", problem) || !parse_point(line.words[0], line.words[1], x, y, problem))
        return false;
    add_input(base, EventType::MouseMove, out, x, y);
    return true;
}

bool parse_wheel(const VerbLine& line, const TimedEntry& base, std::vector<TimedEntry>& out, std::string& problem) {
    int32_t delta;
    if (!need_words(line, 1, "MS wheel DELTA", problem)) return false;
    // `delta` is read only after parse_int has succeeded and set it. Zero is refused along with
    // values outside the signed 16-bit range.
    if (!parse_int(line.words[0], -32768, 32767, delta) || delta == 0) {
        problem = "the wheel delta must be a non-zero number from -32768 to 32767 (120 per notch)";
        return false;
    }
    // The line gives no point, so x and y stay 0 in this event.
    add_input(base, EventType::Wheel, out);
    out.back().event.delta = delta;
    return true;
}

bool parse_key(const VerbLine& line, const TimedEntry& base, std::vector<TimedEntry>& out, std::string& problem) {
    if (line.words.empty() || line.words.size() > 2) {
        problem = "expected \"MS key NAME\" or \"MS key NAME down|up\"";
        return false;
    }
    Key key;
    // `key` has no value until the name is found, so an unknown name has to return here.
    if (!key_from_name(line.words[0], key)) {
        problem = "unknown key \"" + std::string(line.words[0]) +
                  "\" (Enter Space Esc Home End PageUp PageDown Ctrl Alt F4)";
        return false;
    }
    // "press" stands for a missing direction. It matches neither test below, so both entries are
    // added, down before up; "down" or "up" leaves just its own side.
    std::string_view dir = line.words.size() == 2 ? line.words[1] : std::string_view("press");
    if (dir != "press" && dir != "down" && dir != "up") {
        problem = "expected down or up after the key name, not \"" + std::string(dir) + "\"";
        return false;
    }
    if (dir != "up") {
        add_input(base, EventType::KeyDown, out);
        out.back().event.key = key;
    }
    if (dir != "down") {
        add_input(base, EventType::KeyUp, out);
        out.back().event.key = key;
    }
    return true;
}

bool parse_menu(const VerbLine& line, const TimedEntry& base, std::vector<TimedEntry>& out, std::string& problem) {
    int32_t id;
    if (!need_words(line, 1, "MS menu ID", problem)) return false;
    // The limits are those of an unsigned 16-bit number.
    if (!parse_int(line.words[0], 0, 65535, id)) {
        problem = "the menu identifier must be a number from 0 to 65535";
        return false;
    }
    add_input(base, EventType::Menu, out);
    out.back().event.id = id;
    return true;
}

bool parse_close(const VerbLine& line, const TimedEntry& base, std::vector<TimedEntry>& out, std::string& problem) {
    if (!need_words(line, 0, "MS close", problem)) return false;
    add_input(base, EventType::Close, out);
    return true;
}

bool parse_focus(const VerbLine& line, const TimedEntry& base, std::vector<TimedEntry>& out, std::string& problem) {
    // The count is tested before the word is read, and both mistakes get the same message, so
    // need_words is not used here.
    if (line.words.size() != 1 || (line.words[0] != "lost" && line.words[0] != "gained")) {
        problem = "expected \"MS focus lost|gained\"";
        return false;
    }
    add_input(base, line.words[0] == "lost" ? EventType::FocusLost : EventType::FocusGained, out);
    return true;
}

// The button's text is the rest of the line, so it may hold blanks.
bool parse_answer(const VerbLine& line, const TimedEntry& base, std::vector<TimedEntry>& out, std::string& problem) {
    if (line.rest.empty()) {
        problem = "expected \"MS answer BUTTON\" (ok, yes, no or a dialog button's text)";
        return false;
    }
    // Built without add_input because the kind is Answer: EventSchedule puts it in the answer
    // queue, not the window. An answer timed at 0 is queued before the engine starts, so it can
    // serve a start-up box.
    TimedEntry e = base;
    e.kind = TimedKind::Answer;
    e.text.assign(line.rest);
    out.push_back(std::move(e));
    return true;
}

// The rest of the line is the text: a dialog control's text, optionally followed
// by a value, or the text to type.
bool parse_text_verb(EventType type, const char* usage, const VerbLine& line, const TimedEntry& base,
                     std::vector<TimedEntry>& out, std::string& problem) {
    if (line.rest.empty()) {
        problem = std::string("expected \"") + usage + "\"";
        return false;
    }
    add_input(base, type, out);
    // Blanks inside the text are kept as written. A '#' cannot be part of it, because
    // strip_comment has already cut the line there.
    out.back().event.text.assign(line.rest);
    return true;
}

bool parse_dialog(const VerbLine& l, const TimedEntry& b, std::vector<TimedEntry>& o, std::string& p) {
    return parse_text_verb(EventType::DialogWords, "MS dialog TEXT [VALUE]", l, b, o, p);
}

bool parse_type(const VerbLine& l, const TimedEntry& b, std::vector<TimedEntry>& o, std::string& p) {
    return parse_text_verb(EventType::TypeText, "MS type TEXT", l, b, o, p);
}

bool parse_window_state(EventType type, const char* usage, const VerbLine& line, const TimedEntry& base,
                        std::vector<TimedEntry>& out, std::string& problem) {
    if (!need_words(line, 0, usage, problem)) return false;
    add_input(base, type, out);
    return true;
}

bool parse_minimise(const VerbLine& l, const TimedEntry& b, std::vector<TimedEntry>& o, std::string& p) {
    return parse_window_state(EventType::Minimized, "MS minimise", l, b, o, p);
}

bool parse_restore(const VerbLine& l, const TimedEntry& b, std::vector<TimedEntry>& o, std::string& p) {
    return parse_window_state(EventType::Restored, "MS restore", l, b, o, p);
}

bool parse_maximise(const VerbLine& l, const TimedEntry& b, std::vector<TimedEntry>& o, std::string& p) {
    return parse_window_state(EventType::Maximized, "MS maximise", l, b, o, p);
}

struct PadName {
    GamepadButton button;
    const char* name;
};

// The names match exactly, including case: "RB" is found and "rb" is not.
constexpr PadName kPadNames[] = {
    {GamepadButton::A, "A"},   {GamepadButton::RightShoulder, "RB"}, {GamepadButton::Up, "Up"},
    {GamepadButton::Down, "Down"}, {GamepadButton::Y, "Y"},          {GamepadButton::Start, "Start"},
};

// "MS gamepad BUTTON" presses and releases; "MS gamepad BUTTON down|up" one side.
bool parse_gamepad(const VerbLine& line, const TimedEntry& base, std::vector<TimedEntry>& out, std::string& problem) {
    const char* usage = "expected \"MS gamepad A|RB|Up|Down|Y|Start [down|up]\"";
    if (line.words.empty() || line.words.size() > 2) {
        problem = usage;
        return false;
    }
    // Stays null when no name matches, which is reported below with the same usage text as a bad
    // direction.
    const PadName* pad = nullptr;
    for (const PadName& n : kPadNames)
        if (line.words[0] == n.name) pad = &n;
    std::string_view dir = line.words.size() == 2 ? line.words[1] : std::string_view("press");
    if (!pad || (dir != "press" && dir != "down" && dir != "up")) {
        problem = usage;
        return false;
    }
    // Goes through press (1) and then release (0), skipping the side that a given direction
    // excludes. Keys use two event types, but here both sides share one, and `delta` tells them
    // apart.
    for (int down = 1; down >= 0; --down) {
        if ((down && dir == "up") || (!down && dir == "down")) continue;
        add_input(base, EventType::Gamepad, out);
        out.back().event.id = int32_t(pad->button);
        out.back().event.delta = down;
    }
    return true;
}

// find_verb searches this table by name. The row count is written out, so a new verb must raise
// it: too many rows do not compile, and too few leave a row with an empty name and a null parser.
constexpr std::array<EventVerb, 17> kStandardVerbs = {{
    {"click", parse_click},
    {"rclick", parse_rclick},
    {"lbutton", parse_lbutton},
    {"rbutton", parse_rbutton},
    {"move", parse_move},
    {"wheel", parse_wheel},
    {"key", parse_key},
    {"menu", parse_menu},
    {"close", parse_close},
    {"focus", parse_focus},
    {"answer", parse_answer},
    {"dialog", parse_dialog},
    {"type", parse_type},
    {"minimise", parse_minimise},
    {"restore", parse_restore},
    {"maximise", parse_maximise},
    {"gamepad", parse_gamepad},
}};

struct KeyName {
    Key key;
    const char* name;
};

// Serves both directions, name to key and key to name. A new key added here should also go into
// the list in parse_key's message.
constexpr KeyName kKeyNames[] = {
    {Key::Enter, "Enter"}, {Key::Space, "Space"},       {Key::Esc, "Esc"},   {Key::Home, "Home"},
    {Key::End, "End"},     {Key::PageUp, "PageUp"},     {Key::PageDown, "PageDown"},
    {Key::Ctrl, "Ctrl"},   {Key::Alt, "Alt"},           {Key::F4, "F4"},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const EventVerb> standard_event_verbs() { return kStandardVerbs; }

// Compares exactly, including case, and leaves `key` untouched when the name is unknown.
bool key_from_name(std::string_view name, Key& key) {
    for (const KeyName& k : kKeyNames)
        if (name == k.name) { key = k.key; return true; }
    return false;
}

// Returns "None" instead of null for a key outside the table; key_from_name does not accept that
// word back.
const char* key_name(Key key) {
    for (const KeyName& k : kKeyNames)
        if (k.key == key) return k.name;
    return "None";
}

}  // namespace q
