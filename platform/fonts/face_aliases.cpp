/*
 * Finds substitute font families for Japanese Windows face names. A name is first normalised to
 * one spelling and then matched exactly against the alias table; a name without an entry gives an
 * empty list, and a separate fallback list is there for the caller. The returned spans view
 * constant tables, so they stay valid for the whole run.
 */
#include "platform/fonts/face_aliases.h"

#include <cstdint>

namespace q {
namespace {

// Families that cover Japanese, grouped by the Windows face they replace.
constexpr std::string_view kGothicFixed[] = {
    "IPAGothic", "Noto Sans Mono CJK JP", "VL Gothic", "TakaoGothic", "IPAexGothic",
};
constexpr std::string_view kGothicProportional[] = {
    "IPAPGothic", "IPAexGothic", "Noto Sans CJK JP", "VL PGothic", "TakaoPGothic", "IPAGothic",
};
constexpr std::string_view kMinchoFixed[] = {
    "IPAMincho", "TakaoMincho", "IPAexMincho", "Noto Serif CJK JP",
};
constexpr std::string_view kMinchoProportional[] = {
    "IPAPMincho", "IPAexMincho", "Noto Serif CJK JP", "TakaoPMincho", "IPAMincho",
};

struct Alias {
    std::string_view windows_name;  // as normalise_face_name leaves it
    std::span<const std::string_view> targets;
};

// Keys must be in normalised form (lower case, no spaces, half-width ASCII) or the exact
// comparison can never match them.
constexpr Alias kAliases[] = {
    {"msゴシック", kGothicFixed},          {"msgothic", kGothicFixed},
    {"mspゴシック", kGothicProportional},  {"mspgothic", kGothicProportional},
    {"msuigothic", kGothicProportional},  {"ms明朝", kMinchoFixed},
    {"msmincho", kMinchoFixed},           {"msp明朝", kMinchoProportional},
    {"mspmincho", kMinchoProportional},
};

// Decodes the code point at `pos` (advancing it); a broken sequence yields its
// first byte as it is.
char32_t decode(std::string_view s, size_t& pos) {
    uint8_t b = uint8_t(s[pos]);
    // The lead byte's top bits give the length: 0xE3 >> 4 is 14, so three bytes. A stray
    // continuation byte counts as one, so pos still advances.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (n == 1 || pos + n > s.size()) { ++pos; return b; }
    // The lead byte gives its low bits and each later byte six more: E3 82 B4 becomes 0x30B4.
    char32_t cp = n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t i = 1; i < n; ++i) cp = (cp << 6) | (uint8_t(s[pos + i]) & 0x3F);
    pos += n;
    return cp;
}

void encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string normalise_face_name(std::string_view utf8) {
    std::string out;
    for (size_t pos = 0; pos < utf8.size();) {
        char32_t cp = decode(utf8, pos);
        // Full-width forms run parallel to 0x21-0x7E, so 0xFF2D becomes 0x4D, "M". This comes
        // before the case step so that full-width capitals are lowered too.
        if (cp >= 0xFF01 && cp <= 0xFF5E) cp = cp - 0xFF01 + 0x21;  // full-width ASCII
        if (cp == U' ' || cp == 0x3000) continue;
        if (cp >= U'A' && cp <= U'Z') cp = cp - U'A' + U'a';
        encode(cp, out);
    }
    return out;
}

std::span<const std::string_view> face_alias_targets(std::string_view normalised) {
    for (const Alias& a : kAliases)
        if (a.windows_name == normalised) return a.targets;
    return {};
}

std::span<const std::string_view> fallback_face_targets() { return kGothicFixed; }

}  // namespace q
