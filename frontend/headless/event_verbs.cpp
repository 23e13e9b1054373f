// The standard verbs of events files.
#include <array>
#include <charconv>

#include "frontend/headless/events_file.h"
#include "platform/window.h"

namespace q {
namespace {

// The count must match exactly: surplus words are refused like missing ones. The caller's usage
// text becomes the error, and parse_events_text puts the file name and line number before it.
Status need_words(const VerbLine& line, size_t count, const char* usage) {
    if (line.words.size() == count) return {};
    return Error{std::string("expected \"") + usage + "\""};
}

// Accepts a whole decimal word within the two bounds. Trailing characters fail it, as in "12px",
// and so does an empty word; `out` is written only on success. The bounds must themselves fit in
// 32 bits, since the result is narrowed to int32_t.
bool parse_int(std::string_view word, long long low, long long high, int32_t& out) {
    long long v = 0;
    const char* end = word.data() + word.size();
    // from_chars reads a minus sign but refuses a plus, so a leading plus is stepped over first.
    // Parsing into a long long lets the range check see 4294967296 as too large before the
    // narrowing could turn it into 0.
    auto [p, ec] = std::from_chars(word.data() + (!word.empty() && word[0] == '+'), end, v);
    if (ec != std::errc() || p != end || v < low || v > high) return false;
    out = int32_t(v);
    return true;
}

// The largest coordinates are one less than the screen's size, as points count from 0. x is
// checked first, so a line with two bad numbers reports x only.
Status parse_point(std::string_view xw, std::string_view yw, int32_t& x, int32_t& y) {
    if (!parse_int(xw, 0, kScreenWidth - 1, x))
        return Error{"x must be a number from 0 to " + std::to_string(kScreenWidth - 1) + ", not \"" + std::string(xw) +
                     "\""};
    if (!parse_int(yw, 0, kScreenHeight - 1, y))
        return Error{"y must be a number from 0 to " + std::to_string(kScreenHeight - 1) + ", not \"" +
                     std::string(yw) + "\""};
    return {};
}

// Copying `base` gives the new entry the line's time, number and verb. Events without a point keep
// x and y at 0; callers that need a key, delta, identifier or text set it through out.back()
// straight after this call, while the new entry is still the last.
void add_input(const TimedEntry& base, EventType type, std::vector<TimedEntry>& out, int32_t x = 0, int32_t y = 0) {
    TimedEntry e = base;
    e.kind = TimedKind::Input;
    e.event.type = type;
    e.event.x = x;
    e.event.y = y;
    out.push_back(e);
}

// A click moves the mouse onto the point, then presses and releases the button.
Status parse_click_with(EventType down, EventType up, const VerbLine& line, const TimedEntry& base,
                        std::vector<TimedEntry>& out, const char* usage) {
    int32_t x, y;
    if (Status st = need_words(line, 2, usage); !st) return st;
    if (Status st = parse_point(line.words[0], line.words[1], x, y); !st) return st;
    // The three entries share one time and rely on their order here: the parser's stable sort
    // keeps it. "500 click 10 20" thus gives a move, a press and a release, all at 500 ms and at
    // (10, 20).
    add_input(base, EventType::MouseMove, out, x, y);
    add_input(base, down, out, x, y);
    add_input(base, up, out, x, y);
    return {};
}

// The verb table holds plain function pointers of one signature, so small wrappers like this one
// bind the event types and the usage text to the shared parser.
Status parse_click(const VerbLine& l, const TimedEntry& b, std::vector<TimedEntry>& o) {
    return parse_click_with(EventType::LButtonDown, EventType::LButtonUp, l, b, o, "MS click X Y");
}

Status parse_rclick(const VerbLine& l, const TimedEntry& b, std::vector<TimedEntry>& o) {
    return parse_click_with(EventType::RButtonDown, EventType::RButtonUp, l, b, o, "MS rclick X Y");
}

// Gives one side of a button press and, unlike a click, no mouse move before it. A drag is
// therefore written as several lines: the button down, one or more moves, then the button up.
Status parse_button_with(EventType down, EventType up, const VerbLine& line, const TimedEntry& base,
                         std::vector<TimedEntry>& out, const char* usage) {
    int32_t x, y;
    if (Status st = need_words(line, 3, usage); !st) return st;
    std::string_view dir = line.words[0];
    if (dir != "down" && dir != "up") return Error{"expected down or up, not \"" + std::string(dir) + "\""};
    if (Status st = parse_point(line.words[1], line.words[2], x, y); !st) return st;
    add_input(base, dir == "down" ? down : up, out, x, y);
    return {};
}

Status parse_lbutton(const VerbLine& l, const TimedEntry& b, std::vector<TimedEntry>& o) {
    return parse_button_with(EventType::LButtonDown, EventType::LButtonUp, l, b, o, "MS lbutton down|up X Y");
}

Status parse_rbutton(const VerbLine& l, const TimedEntry& b, std::vector<TimedEntry>& o) {
    return parse_button_with(EventType::RButtonDown, EventType::RButtonUp, l, b, o, "MS rbutton down|up X Y");
}

Status parse_move(const VerbLine& line, const TimedEntry& base, std::vector<TimedEntry>& out) {
    int32_t x, y;
    if (Status st = need_words(line, 2, "MS move X Y"); !st) return st;
    if (Status st = parse_point(line.words[0], line.words[1], x, y); !st) return st;
    add_input(base, EventType::MouseMove, out, x, y);
    return {};
}

Status parse_wheel(const VerbLine& line, const TimedEntry& base, std::vector<TimedEntry>& out) {
    // Left unset until parse_int succeeds. The order of the test below matters: the comparison
    // with 0 is reached only after a successful parse.
    int32_t delta;
    if (Status st = need_words(line, 1, "MS wheel DELTA"); !st) return st;
    // The bounds are those of a signed 16-bit number, and the sign gives the direction. Two
    // notches one way are 240, two the other way -240.
    if (!parse_int(line.words[0], -32768, 32767, delta) || delta == 0)
        return Error{"the wheel delta must be a non-zero number from -32768 to 32767 (120 per notch)"};
    add_input(base, EventType::Wheel, out);
    out.back().event.delta = delta;
    return {};
}

Status parse_key(const VerbLine& line, const TimedEntry& base, std::vector<TimedEntry>& out) {
    if (line.words.empty() || line.words.size() > 2)
        return Error{"expected \"MS key NAME\" or \"MS key NAME down|up\""};
    // key_from_name sets this only when it finds the name, so the return on failure must stay
    // ahead of the uses below.
    Key key;
    if (!key_from_name(line.words[0], key))
        return Error{"unknown key \"" + std::string(line.words[0]) +
                     "\" (Enter Space Esc Home End PageUp PageDown Ctrl Alt F4)"};
    // "press" stands for a missing second word and passes both tests below, giving a key down and
    // then a key up. "key Ctrl down" gives the first alone, so the key stays held until a later
    // "key Ctrl up".
    std::string_view dir = line.words.size() == 2 ? line.words[1] : std::string_view("press");
    if (dir != "press" && dir != "down" && dir != "up")
        return Error{"expected down or up after the key name, not \"" + std::string(dir) + "\""};
    if (dir != "up") {
        add_input(base, EventType::KeyDown, out);
        out.back().event.key = key;
    }
    if (dir != "down") {
        add_input(base, EventType::KeyUp, out);
        out.back().event.key = key;
    }
    return {};
}

Status parse_menu(const VerbLine& line, const TimedEntry& base, std::vector<TimedEntry>& out) {
    int32_t id;
    if (Status st = need_words(line, 1, "MS menu ID"); !st) return st;
    // The identifier is limited to the unsigned 16-bit range; whether a menu item has that number
    // is not checked here.
    if (!parse_int(line.words[0], 0, 65535, id)) return Error{"the menu identifier must be a number from 0 to 65535"};
    add_input(base, EventType::Menu, out);
    out.back().event.id = id;
    return {};
}

Status parse_close(const VerbLine& line, const TimedEntry& base, std::vector<TimedEntry>& out) {
    if (Status st = need_words(line, 0, "MS close"); !st) return st;
    add_input(base, EventType::Close, out);
    return {};
}

Status parse_focus(const VerbLine& line, const TimedEntry& base, std::vector<TimedEntry>& out) {
    // The size test comes first because it guards words[0]: a bare "focus" has no words to index.
    if (line.words.size() != 1 || (line.words[0] != "lost" && line.words[0] != "gained"))
        return Error{"expected \"MS focus lost|gained\""};
    add_input(base, line.words[0] == "lost" ? EventType::FocusLost : EventType::FocusGained, out);
    return {};
}

// The button's text is the rest of the line, so it may hold blanks.
Status parse_answer(const VerbLine& line, const TimedEntry& base, std::vector<TimedEntry>& out) {
    if (line.rest.empty()) return Error{"expected \"MS answer BUTTON\" (ok, yes, no or a dialog button's text)"};
    TimedEntry e = base;
    // An answer is no window event, so it does not go through add_input: its kind sends it to the
    // answer queue, and its event stays as `base` had it.
    e.kind = TimedKind::Answer;
    e.text.assign(line.rest);
    out.push_back(std::move(e));
    return {};
}

// The rest of the line is the text: a dialog control's text, optionally followed
// by a value, or the text to type.
Status parse_text_verb(EventType type, const char* usage, const VerbLine& line, const TimedEntry& base,
                       std::vector<TimedEntry>& out) {
    // Inner blanks are kept, and no value is split off here: "dialog Volume 50" passes on "Volume
    // 50" whole. A '#' cannot be part of the text, since the comment is cut off before any verb is
    // parsed.
    if (line.rest.empty()) return Error{std::string("expected \"") + usage + "\""};
    add_input(base, type, out);
    out.back().event.text.assign(line.rest);
    return {};
}

Status parse_dialog(const VerbLine& l, const TimedEntry& b, std::vector<TimedEntry>& o) {
    return parse_text_verb(EventType::DialogWords, "MS dialog TEXT [VALUE]", l, b, o);
}

Status parse_type(const VerbLine& l, const TimedEntry& b, std::vector<TimedEntry>& o) {
    return parse_text_verb(EventType::TypeText, "MS type TEXT", l, b, o);
}

Status parse_window_state(EventType type, const char* usage, const VerbLine& line, const TimedEntry& base,
                          std::vector<TimedEntry>& out) {
    if (Status st = need_words(line, 0, usage); !st) return st;
    add_input(base, type, out);
    return {};
}

Status parse_minimise(const VerbLine& l, const TimedEntry& b, std::vector<TimedEntry>& o) {
    return parse_window_state(EventType::Minimized, "MS minimise", l, b, o);
}

Status parse_restore(const VerbLine& l, const TimedEntry& b, std::vector<TimedEntry>& o) {
    return parse_window_state(EventType::Restored, "MS restore", l, b, o);
}

Status parse_maximise(const VerbLine& l, const TimedEntry& b, std::vector<TimedEntry>& o) {
    return parse_window_state(EventType::Maximized, "MS maximise", l, b, o);
}

struct PadName {
    GamepadButton button;
    const char* name;
};

// Names match exactly, case included. The usage text in parse_gamepad lists them by hand, so a new
// row needs a change there as well.
constexpr PadName kPadNames[] = {
    {GamepadButton::A, "A"},   {GamepadButton::RightShoulder, "RB"}, {GamepadButton::Up, "Up"},
    {GamepadButton::Down, "Down"}, {GamepadButton::Y, "Y"},          {GamepadButton::Start, "Start"},
};

// "MS gamepad BUTTON" presses and releases; "MS gamepad BUTTON down|up" one side.
Status parse_gamepad(const VerbLine& line, const TimedEntry& base, std::vector<TimedEntry>& out) {
    const char* usage = "expected \"MS gamepad A|RB|Up|Down|Y|Start [down|up]\"";
    if (line.words.empty() || line.words.size() > 2) return Error{usage};
    // Stays null when no name matches; the test below then returns before the loop reads
    // pad->button.
    const PadName* pad = nullptr;
    for (const PadName& n : kPadNames)
        if (line.words[0] == n.name) pad = &n;
    std::string_view dir = line.words.size() == 2 ? line.words[1] : std::string_view("press");
    if (!pad || (dir != "press" && dir != "down" && dir != "up")) return Error{usage};
    // Runs for 1 and then 0, so the press comes before the release. The value is also the event's
    // delta: "gamepad A" gives deltas 1 and 0, "gamepad A up" only 0.
    for (int down = 1; down >= 0; --down) {
        if ((down && dir == "up") || (!down && dir == "down")) continue;
        add_input(base, EventType::Gamepad, out);
        out.back().event.id = int32_t(pad->button);
        out.back().event.delta = down;
    }
    return {};
}

// The size must be kept equal to the number of rows. Too small does not compile, but too large
// leaves entries at the end with an empty name and a null parser.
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

// Serves both directions of the lookup. The error text in parse_key repeats these names by hand
// and must follow a change here.
constexpr KeyName kKeyNames[] = {
    {Key::Enter, "Enter"}, {Key::Space, "Space"},       {Key::Esc, "Esc"},   {Key::Home, "Home"},
    {Key::End, "End"},     {Key::PageUp, "PageUp"},     {Key::PageDown, "PageDown"},
    {Key::Ctrl, "Ctrl"},   {Key::Alt, "Alt"},           {Key::F4, "F4"},
};

}  // namespace

// The span views a constant table that lives as long as the program, so callers may keep it.
std::span<const EventVerb> standard_event_verbs() { return kStandardVerbs; }

bool key_from_name(std::string_view name, Key& key) {
    for (const KeyName& k : kKeyNames)
        if (name == k.name) { key = k.key; return true; }
    return false;
}

// "None" is the answer for a key outside the table; key_from_name does not accept it, so it cannot
// be read back.
const char* key_name(Key key) {
    for (const KeyName& k : kKeyNames)
        if (k.key == key) return k.name;
    return "None";
}

}  // namespace q
