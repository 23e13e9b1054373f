/*
 * Turns events text into a list of entries in time order. Each line loses its comment, gives up
 * its time and verb, and is handed to the parser that the caller's verb table names, which appends
 * zero or more entries. The first bad line empties the list and returns its position with the
 * problem.
 */
#include "frontend/headless/events_file.h"

#include <algorithm>
#include <charconv>

#include "common/game_path.h"

namespace q {
namespace {

// Counting '\r' as a blank lets files with CRLF line ends parse like others.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

// Takes the first blank-separated word off `s`.
std::string_view take_word(std::string_view& s) {
    s = trim(s);
    size_t end = 0;
    while (end < s.size() && !is_blank(s[end])) ++end;
    std::string_view word = s.substr(0, end);
    s = trim(s.substr(end));
    return word;
}

// The whole word must be an unsigned 32-bit number: "-5", "10ms" and 4294967296 all fail.
bool parse_ms(std::string_view word, uint32_t& ms) {
    const char* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, ms);
    return !word.empty() && ec == std::errc() && p == end;
}

const EventVerb* find_verb(std::span<const EventVerb> verbs, std::string_view name) {
    for (const EventVerb& v : verbs)
        if (v.name == name) return &v;
    return nullptr;
}

// Cuts at the first '#' wherever it stands, even inside an answer's text.
std::string_view strip_comment(std::string_view line) {
    size_t hash = line.find('#');
    return trim(hash == std::string_view::npos ? line : line.substr(0, hash));
}

// Parses one non-blank line into `out`.
Status parse_line(std::string_view line, int number, std::span<const EventVerb> verbs, std::vector<TimedEntry>& out) {
    std::string_view ms_word = take_word(line);
    TimedEntry base;
    base.line = number;
    if (!parse_ms(ms_word, base.ms))
        return Error{"expected the time in milliseconds first, not \"" + std::string(ms_word) + "\""};
    VerbLine v;
    v.verb = take_word(line);
    // Taken before the loop below eats the line word by word, so `rest` keeps the inner blanks.
    v.rest = line;
    if (v.verb.empty()) return Error{"expected a verb after the time"};
    const EventVerb* verb = find_verb(verbs, v.verb);
    if (!verb) return Error{"unknown verb \"" + std::string(v.verb) + "\""};
    while (!line.empty()) v.words.push_back(take_word(line));
    base.verb.assign(v.verb);
    return verb->parse(v, base, out);
}

}  // namespace

Status parse_events_text(std::string_view text, const std::string& name, std::span<const EventVerb> verbs,
                         std::vector<TimedEntry>& out) {
    out.clear();
    int number = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        // Without a further '\n', find gives npos and min turns it into the text's end, so an
        // unterminated last line still counts.
        size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line = strip_comment(text.substr(pos, end - pos));
        pos = end + 1;
        ++number;
        if (line.empty()) continue;
        if (Status st = parse_line(line, number, verbs, out); !st) {
            out.clear();
            return error_at(name + ":" + std::to_string(number), st.message());
        }
    }
    // Must be stable: a click's move, press and release share one time and would otherwise change
    // places.
    std::stable_sort(out.begin(), out.end(), [](const TimedEntry& a, const TimedEntry& b) { return a.ms < b.ms; });
    return {};
}

Status load_events_file(const std::string& path, std::span<const EventVerb> verbs, std::vector<TimedEntry>& out) {
    std::vector<uint8_t> bytes;
    Q_TRY(read_game_file(path, bytes));
    return parse_events_text(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path, verbs,
                             out);
}

}  // namespace q
