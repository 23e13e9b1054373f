/*
 * Every output form is built from one decoder: text() turns an entry's bytes into UTF-8, and json,
 * line, clipboard and speech put their own punctuation around it. They append to `out` without
 * clearing it, so a caller that reuses a string clears it first. The JSON path decodes into
 * scratch_ before escaping, so one formatter must not serve two threads at once, although its
 * methods are const.
 */
#include "platform/reading/reading_format.h"

#include <cstdio>
#include <cstring>

#include "common/sjis.h"

namespace q {
namespace {

// Writes one to three bytes, so `c` must not exceed U+FFFF. For example U+3042 becomes E3 81 82.
void put_utf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

void put_number(unsigned v, std::string& out) {
    char buf[16];
    const int n = std::snprintf(buf, sizeof buf, "%u", v);
    out.append(buf, size_t(n));
}

// The search for the NUL ends at the array's size, so an item that fills all its bytes without one
// is still bounded.
size_t item_size(const ReadingEntry& e, int i) {
    const auto& item = e.items[size_t(i)];
    return strnlen(item.data(), item.size());
}

// Null marks the kinds that have no JSON form; json() tests for it before it appends anything.
const char* kind_name(ReadingKind k) {
    switch (k) {
        case ReadingKind::Page: return "page";
        case ReadingKind::Choice: return "choice";
        case ReadingKind::Pick: return "pick";
        default: return nullptr;
    }
}

// Every byte a UTF-8 string carries, as a JSON string's escapes need it.
void escape_utf8(const char* p, size_t n, std::string& out) {
    for (size_t i = 0; i < n; ++i) {
        // Unsigned, because where char is signed the bytes of a multi-byte character would be
        // negative, pass the `< 0x20` test and be escaped one by one.
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(char(c));
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(c));
            out += buf;
        } else {
            out.push_back(char(c));
        }
    }
}

}  // namespace

void ReadingFormat::text(const ReadingEntry& e, const char* p, size_t n, std::string& out) const {
    if (e.utf8) {
        out.append(p, n);
        return;
    }
    const uint8_t* s = reinterpret_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n;) {
        // A lead byte that is the last byte of the text is taken alone, so the lookup never reads
        // past `n`.
        const size_t step = sjis_is_lead(s[i]) && i + 1 < n ? 2 : 1;
        // ASCII skips the table; other single bytes and all pairs go through it. The pair 82 A0
        // gives U+3042, for instance. A result of zero, which a NUL byte also gives, is written as
        // the replacement character U+FFFD.
        char32_t c = step == 1 && s[i] < 0x80 ? char32_t(s[i]) : table_.lookup(s + i, step);
        put_utf8(c ? c : char32_t(0xFFFD), out);
        i += step;
    }
}

// Decoding has to come before escaping: the second byte of a Shift-JIS character can be 0x5C, the
// backslash, and escaping the raw bytes would split that character.
void ReadingFormat::json_string(const ReadingEntry& e, const char* p, size_t n, std::string& out) const {
    scratch_.clear();
    text(e, p, n, scratch_);
    out.push_back('"');
    escape_utf8(scratch_.data(), scratch_.size(), out);
    out.push_back('"');
}

void ReadingFormat::json(const ReadingEntry& e, std::string& out) const {
    const char* kind = kind_name(e.kind);
    if (!kind) return;
    out += "{\"type\":\"";
    out += kind;
    out += "\",\"scenario\":";
    put_number(e.scenario, out);
    if (e.kind == ReadingKind::Page) {
        out += ",\"message\":";
        put_number(e.message, out);
        out += ",\"speaker\":";
        json_string(e, e.speaker.data(), e.speaker_size, out);
        out += ",\"text\":";
        json_string(e, e.text.data(), e.text_size, out);
        out += e.skipped ? ",\"skipped\":true}" : ",\"skipped\":false}";
        return;
    }
    out += ",\"items\":[";
    for (int i = 0; i < e.item_count; ++i) {
        if (i) out.push_back(',');
        json_string(e, e.items[size_t(i)].data(), item_size(e, i), out);
    }
    out.push_back(']');
    // kReadingNoItem (0xFF) fails this test, as item_count is at most kReadingItems. Such a pick
    // still gives a complete object, without "picked" and "item".
    if (e.kind == ReadingKind::Pick && e.picked < e.item_count) {
        out += ",\"picked\":";
        put_number(e.picked, out);
        out += ",\"item\":";
        json_string(e, e.items[e.picked].data(), item_size(e, e.picked), out);
    }
    out.push_back('}');
}

void ReadingFormat::line(const ReadingEntry& e, std::string& out) const {
    if (e.kind == ReadingKind::Page) {
        // Only what this call appends has its line breaks replaced. Going byte by byte is sound in
        // UTF-8, where bytes of multi-byte characters are 0x80 or above and cannot equal a line
        // break.
        const size_t start = out.size();
        if (e.speaker_size) {
            text(e, e.speaker.data(), e.speaker_size, out);
            out += ": ";
        }
        text(e, e.text.data(), e.text_size, out);
        for (size_t i = start; i < out.size(); ++i)
            if (out[i] == '\n' || out[i] == '\r') out[i] = ' ';
    } else if (e.kind == ReadingKind::Choice) {
        out += "[choice] ";
        for (int i = 0; i < e.item_count; ++i) {
            if (i) out += " / ";
            text(e, e.items[size_t(i)].data(), item_size(e, i), out);
        }
    } else if (e.kind == ReadingKind::Pick && e.picked < e.item_count) {
        out += "[picked] ";
        text(e, e.items[e.picked].data(), item_size(e, e.picked), out);
    }
}

void ReadingFormat::clipboard(const ReadingEntry& e, std::string& out) const {
    if (e.kind == ReadingKind::Page) text(e, e.text.data(), e.text_size, out);
}

void ReadingFormat::speech(const ReadingEntry& e, std::string& out) const {
    switch (e.kind) {
        case ReadingKind::Page:
            if (e.speaker_size) {
                text(e, e.speaker.data(), e.speaker_size, out);
                out += "、";
            }
            text(e, e.text.data(), e.text_size, out);
            break;
        case ReadingKind::Choice:
            // The word means "choices"; items A and B are spoken as "選択肢、A、B".
            out += "選択肢";
            for (int i = 0; i < e.item_count; ++i) {
                out += "、";
                text(e, e.items[size_t(i)].data(), item_size(e, i), out);
            }
            break;
        // The text stays empty, which makes the hub's speak() return before it reaches a voice.
        case ReadingKind::Pick: break;
        default: text(e, e.text.data(), e.text_size, out); break;
    }
    // Unlike line(), this goes over the whole string, including anything the caller had in it
    // before.
    for (char& c : out)
        if (c == '\n' || c == '\r') c = ' ';
}

}  // namespace q
