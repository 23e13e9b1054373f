/*
 * Measures, descrambles and scrambles XORed text operands, and reads the key for them from a key
 * file. The three operand functions walk the bytes alike: they test for the terminator, step over
 * a colour change as one unit, and treat the rest as single bytes. scrambled_length comes first
 * for a stored operand, since its result is the size descramble_text expects. On the key side,
 * load_text_key_setting builds the path, read_text_key_file loads the file and parse_text_key
 * changes the key once the whole text has parsed.
 */
#include "engine/text/text_key.h"

#include <cstdio>

#include "common/game_path.h"

namespace q {
namespace {

constexpr uint8_t kCodeLead = 0xFF;
constexpr uint8_t kColourCode = 0x02;
constexpr int kColourComponents = 3;

// Bytes of one colour component (tag, then 1 or 2 bytes) at p, 0 when cut short.
size_t colour_component_length(const uint8_t* p, size_t avail) {
    if (avail < 1) return 0;
    size_t len = p[0] == 0 ? 2 : 3;
    return len <= avail ? len : 0;
}

// Bytes of the three colour components at p, 0 when cut short.
size_t colour_length(const uint8_t* p, size_t avail) {
    // Components 00 FF, 00 80 and 01 00 05 take 2 + 2 + 3 = 7 bytes.
    size_t at = 0;
    for (int i = 0; i < kColourComponents; ++i) {
        size_t n = colour_component_length(p + at, avail - at);
        if (!n) return 0;
        at += n;
    }
    return at;
}

// Carriage returns go too, so lines ending in CR LF parse like those ending in LF.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool parse_key_value(std::string_view v, uint8_t& out) {
    unsigned value = 0;
    int base = 10;
    if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
        base = 16;
        v.remove_prefix(2);
    }
    // Four digits at most keep the sum from overflowing before the range check; 0x5A gives 5 * 16
    // + 10 = 90, while 00255 is refused for its length.
    if (v.empty() || v.size() > 4) return false;
    for (char ch : v) {
        int digit;
        if (ch >= '0' && ch <= '9') digit = ch - '0';
        else if (base == 16 && ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
        else if (base == 16 && ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
        else return false;
        value = value * unsigned(base) + unsigned(digit);
    }
    if (value > 255) return false;
    out = uint8_t(value);
    return true;
}

}  // namespace

size_t scrambled_length(const uint8_t* p, size_t avail, uint8_t key, uint8_t terminator) {
    size_t at = 0;
    while (at < avail) {
        uint8_t c = uint8_t(p[at] ^ key);
        if (c == terminator) return at + 1;
        // The components are skipped without a terminator test, since a stored component byte may
        // equal the scrambled terminator: with key 0x5A, a component byte 5A does not end a
        // message text.
        if (c == kCodeLead && at + 1 < avail && uint8_t(p[at + 1] ^ key) == kColourCode) {
            at += 2;
            size_t n = colour_length(p + at, avail - at);
            if (!n) return 0;
            at += n;
            continue;
        }
        ++at;
    }
    return 0;
}

void descramble_text(const uint8_t* p, size_t size, uint8_t key, uint8_t terminator, std::string& out) {
    out.clear();
    size_t at = 0;
    while (at < size) {
        uint8_t c = uint8_t(p[at] ^ key);
        if (c == terminator) return;
        if (c == kCodeLead && at + 1 < size && uint8_t(p[at + 1] ^ key) == kColourCode) {
            out.push_back(char(kCodeLead));
            out.push_back(char(kColourCode));
            at += 2;
            size_t n = colour_length(p + at, size - at);
            if (!n) return;
            // Copied without the key, as scramble_text writes them back, so a round trip gives the
            // same bytes.
            out.append(reinterpret_cast<const char*>(p + at), n);
            at += n;
            continue;
        }
        out.push_back(char(c));
        ++at;
    }
}

// Appends as it goes, so after an error `out` keeps the bytes written up to that point.
Status scramble_text(std::string_view plain, uint8_t key, uint8_t terminator, std::vector<uint8_t>& out) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(plain.data());
    size_t n = plain.size();
    size_t at = 0;
    while (at < n) {
        uint8_t c = p[at];
        // Tested outside colour components alone: a 01 inside one is fine in a speaker name.
        if (c == terminator) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "byte 0x%02X at offset %zu would end the text early", c, at);
            return Error{buf};
        }
        if (c == kCodeLead && at + 1 < n && p[at + 1] == kColourCode) {
            out.push_back(uint8_t(kCodeLead ^ key));
            out.push_back(uint8_t(kColourCode ^ key));
            at += 2;
            size_t len = colour_length(p + at, n - at);
            if (!len) return Error{"colour change without its three components"};
            out.insert(out.end(), p + at, p + at + len);
            at += len;
            continue;
        }
        out.push_back(uint8_t(c ^ key));
        ++at;
    }
    out.push_back(uint8_t(terminator ^ key));
    return {};
}

Status parse_text_key(std::string_view text, const std::string& file_name, uint8_t& key) {
    int line_no = 0;
    bool found = false;
    // Works on a copy: a bad line further down returns without touching `key`. Of several text
    // lines the last one counts.
    uint8_t value = key;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++line_no;
        size_t hash = line.find('#');
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        line = trim(line);
        if (line.empty()) continue;
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) return error_at(file_name + ":" + std::to_string(line_no), "expected NAME = VALUE");
        std::string_view name = trim(line.substr(0, eq));
        // Lines for other keys need the NAME = VALUE form too, but their values are not checked.
        if (name != "text") continue;
        if (!parse_key_value(trim(line.substr(eq + 1)), value))
            return error_at(file_name + ":" + std::to_string(line_no), "the text key must be a number 0-255");
        found = true;
    }
    if (found) key = value;
    return {};
}

Result<KeyFile> read_text_key_file(const std::string& path, uint8_t& key) {
    // Game files copied from Windows discs may differ in case.
    std::string found = resolve_existing(path);
    if (found.empty()) return KeyFile::Absent;
    std::vector<uint8_t> bytes;
    Q_TRY(read_game_file(found, bytes));
    Q_TRY(parse_text_key(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), found, key));
    return KeyFile::Loaded;
}

Status load_text_key_setting(uint8_t& key, const std::string& dat) {
    size_t slash = dat.rfind('/');
    // The slash stays with the folder: "game/a.dat" gives "game/" before the file name, and a path
    // without a slash gives the bare name.
    std::string path = (slash == std::string::npos ? std::string() : dat.substr(0, slash + 1)) + kKeyFileName;
    Result<KeyFile> read = read_text_key_file(path, key);
    if (!read) return read.error();
    return {};
}

}  // namespace q
