#include "platform/fonts/sjis_unicode.h"

#include <string>

#include "common/sjis.h"

namespace q {
namespace {

constexpr size_t kCodes = 0x10000;
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `pos`; advances `pos`. Returns U+FFFD for a bad one.
char32_t next_code_point(const std::string& s, size_t& pos) {
    const auto byte = [&](size_t i) { return uint8_t(s[i]); };
    uint8_t b = byte(pos);
    size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || pos + n > s.size()) { ++pos; return kReplacement; }
    char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t i = 1; i < n; ++i) cp = (cp << 6) | (byte(pos + i) & 0x3F);
    pos += n;
    return cp;
}

// Every code the table covers, in one Shift-JIS string. Single bytes that would
// start a pair are left out; each pair is a lead and a trail byte.
std::string all_codes(std::vector<uint16_t>& codes) {
    std::string text;
    for (unsigned b = 1; b < 0x100; ++b) {
        if (sjis_is_lead(uint8_t(b))) continue;
        codes.push_back(uint16_t(b));
        text += char(b);
    }
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!sjis_is_lead(uint8_t(lead))) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (!sjis_is_trail(uint8_t(trail))) continue;
            codes.push_back(uint16_t((lead << 8) | trail));
            text += char(lead);
            text += char(trail);
        }
    }
    return text;
}

void store(std::vector<char16_t>& table, uint16_t code, char32_t cp) {
    if (cp != kReplacement && cp < 0x10000) table[code] = char16_t(cp);
}

}  // namespace

SjisUnicodeTable::SjisUnicodeTable() : table_(kCodes, u'\0') {
    std::vector<uint16_t> codes;
    const std::string text = all_codes(codes);
    // One conversion of everything: each code becomes exactly one character
    // (a code without one becomes U+FFFD), so the output lines up with `codes`.
    const std::string utf8 = cp932_to_utf8(text);
    std::vector<char32_t> points;
    points.reserve(codes.size());
    for (size_t pos = 0; pos < utf8.size();) points.push_back(next_code_point(utf8, pos));
    if (points.size() == codes.size()) {
        for (size_t i = 0; i < codes.size(); ++i) store(table_, codes[i], points[i]);
        return;
    }
    // The converter did not line up: convert code by code (slower, same result).
    for (uint16_t code : codes) {
        char bytes[2] = {char(code >> 8), char(code)};
        std::string_view one = code > 0xFF ? std::string_view(bytes, 2) : std::string_view(bytes + 1, 1);
        const std::string u = cp932_to_utf8(one);
        size_t pos = 0;
        char32_t cp = u.empty() ? kReplacement : next_code_point(u, pos);
        if (pos == u.size()) store(table_, code, cp);
    }
}

char32_t SjisUnicodeTable::lookup(const uint8_t* chr, size_t length) const {
    if (length == 1) return table_[chr[0]];
    if (length == 2) return table_[(size_t(chr[0]) << 8) | chr[1]];
    return 0;
}

}  // namespace q
