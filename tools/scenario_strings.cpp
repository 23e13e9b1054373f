#include "tools/scenario_strings.h"

#include <cstdio>

#include "common/sjis.h"

namespace q::tool {
namespace {

constexpr uint8_t kCode = 0xFF;
constexpr uint8_t kLineBreak = 0x01;
constexpr uint8_t kColour = 0x02;
constexpr uint8_t kDefaultColour = 0x03;
constexpr int kFirstNameCode = 100;
constexpr int kNameRecords = 52;

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string hex_byte(uint8_t b) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", b);
    return buf;
}

// Collects UTF-8 runs and raw bytes into Shift-JIS.
class SjisBuilder {
public:
    SjisBuilder(std::string& out, Cp932Codec& codec) : out_(out), codec_(codec) {}
    void utf8(char c) { run_ += c; }
    void raw(uint8_t b) {
        flush_ok_ = flush_ok_ && flush();
        out_ += char(b);
    }
    bool finish() { return flush_ok_ && flush(); }
    const std::string& failed_text() const { return failed_; }

private:
    bool flush() {
        if (run_.empty()) return true;
        std::string converted;
        bool ok = codec_.from_utf8(run_, converted);
        if (!ok) failed_ = run_;
        out_ += converted;
        run_.clear();
        return ok;
    }
    std::string& out_;
    Cp932Codec& codec_;
    std::string run_;
    std::string failed_;
    bool flush_ok_ = true;
};

// Reads a decimal or 0x-hex number at body[i], moving i past it.
bool read_number(std::string_view body, size_t& i, uint32_t& out) {
    uint64_t v = 0;
    size_t start = i;
    if (body.substr(i, 2) == "0x" || body.substr(i, 2) == "0X") {
        i += 2;
        while (i < body.size() && hex_digit(body[i]) >= 0) {
            v = v * 16 + uint64_t(hex_digit(body[i++]));
            if (v > 0xFFFFFFFFull) return false;
        }
        if (i == start + 2) return false;
    } else {
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
            v = v * 10 + uint64_t(body[i++] - '0');
            if (v > 0xFFFFFFFFull) return false;
        }
        if (i == start) return false;
    }
    out = uint32_t(v);
    return true;
}

void skip_spaces(std::string_view body, size_t& i) {
    while (i < body.size() && body[i] == ' ') ++i;
}

// One colour component: a number 0-255, or V[i] with an optional :TAG.
Status read_colour_component(std::string_view body, size_t& i, std::string& out) {
    skip_spaces(body, i);
    if (i < body.size() && body[i] == 'V') {
        ++i;
        uint32_t index = 0, tag = 1;
        if (i >= body.size() || body[i] != '[') return Error{"expected V[index] in a colour"};
        ++i;
        if (!read_number(body, i, index) || index > 0xFFFF) return Error{"bad variable index in a colour"};
        if (i >= body.size() || body[i] != ']') return Error{"expected ] in a colour"};
        ++i;
        if (i < body.size() && body[i] == ':') {
            ++i;
            if (!read_number(body, i, tag) || tag == 0 || tag > 255) return Error{"bad tag in a colour"};
        }
        out += char(tag);
        out += char(index >> 8);
        out += char(index & 0xFF);
    } else {
        uint32_t v = 0;
        if (!read_number(body, i, v) || v > 255) return Error{"a colour component is 0-255 or V[index]"};
        out += char(0);
        out += char(v);
    }
    skip_spaces(body, i);
    return {};
}

// \c{...} after the "\c"; appends the code.
Status read_colour(std::string_view body, size_t& i, std::string& out) {
    if (i >= body.size() || body[i] != '{') return Error{"expected { after \\c"};
    ++i;
    skip_spaces(body, i);
    if (i < body.size() && body[i] == '}') {
        ++i;
        out += char(kCode);
        out += char(kDefaultColour);
        return {};
    }
    out += char(kCode);
    out += char(kColour);
    for (int k = 0; k < 3; ++k) {
        if (Status s = read_colour_component(body, i, out); !s) return s;
        char want = k < 2 ? ',' : '}';
        if (i >= body.size() || body[i] != want) return Error{std::string("expected '") + want + "' in a colour"};
        ++i;
    }
    return {};
}

Status read_name_code(std::string_view body, size_t& i, std::string& out) {
    uint32_t k = 0;
    if (i >= body.size() || body[i] != '{') return Error{"expected { after \\N"};
    ++i;
    if (!read_number(body, i, k) || k >= uint32_t(kNameRecords) || i >= body.size() || body[i] != '}')
        return Error{"\\N{k} takes a name record 0-51"};
    ++i;
    out += char(kCode);
    out += char(kFirstNameCode + int(k));
    return {};
}

Status decode(std::string_view body, bool text, std::string& out, Cp932Codec& codec) {
    out.clear();
    SjisBuilder sjis(out, codec);
    size_t i = 0;
    while (i < body.size()) {
        char c = body[i];
        if (c != '\\') {
            sjis.utf8(c);
            ++i;
            continue;
        }
        if (i + 1 >= body.size()) return Error{"a backslash ends the string"};
        char e = body[i + 1];
        i += 2;
        if (e == '\\' || e == '"') {
            sjis.raw(uint8_t(e));
        } else if (e == 'x') {
            int hi = i < body.size() ? hex_digit(body[i]) : -1;
            int lo = i + 1 < body.size() ? hex_digit(body[i + 1]) : -1;
            if (hi < 0 || lo < 0) return Error{"\\x takes two hexadecimal digits"};
            sjis.raw(uint8_t(hi * 16 + lo));
            i += 2;
        } else if (text && e == 'n') {
            sjis.raw(kCode);
            sjis.raw(kLineBreak);
        } else if (text && (e == 'c' || e == 'N')) {
            std::string code;
            Status read = e == 'c' ? read_colour(body, i, code) : read_name_code(body, i, code);
            if (!read) return read;
            for (char b : code) sjis.raw(uint8_t(b));
        } else {
            return Error{std::string("unknown escape \\") + e};
        }
    }
    if (!sjis.finish()) return Error{"\"" + sjis.failed_text() + "\" has no Shift-JIS form"};
    return {};
}

// Appends one Shift-JIS character (1 or 2 bytes at s[i]) as source, moving i.
void encode_char(std::string_view s, size_t& i, std::string& out, Cp932Codec& codec) {
    uint8_t b = uint8_t(s[i]);
    if (b == '"' || b == '\\') {
        out += '\\';
        out += char(b);
        ++i;
        return;
    }
    if (b >= 0x20 && b < 0x7F) {
        out += char(b);
        ++i;
        return;
    }
    size_t n = 0;
    if (sjis_is_lead(b) && i + 1 < s.size() && sjis_is_trail(uint8_t(s[i + 1]))) n = 2;
    else if (b >= 0xA1 && b <= 0xDF) n = 1;
    if (n) {
        std::string_view ch = s.substr(i, n);
        std::string utf8 = codec.to_utf8(ch);
        std::string back;
        if (codec.from_utf8(utf8, back) && back == ch) {
            out += utf8;
            i += n;
            return;
        }
    }
    out += hex_byte(b);
    ++i;
}

// A colour component at s[i] (tag, then 1 or 2 bytes), moving i; false when cut.
bool encode_colour_component(std::string_view s, size_t& i, std::string& out) {
    if (i >= s.size()) return false;
    uint8_t tag = uint8_t(s[i]);
    if (tag == 0) {
        if (i + 1 >= s.size()) return false;
        out += std::to_string(uint8_t(s[i + 1]));
        i += 2;
        return true;
    }
    if (i + 2 >= s.size()) return false;
    unsigned index = unsigned(uint8_t(s[i + 1])) << 8 | uint8_t(s[i + 2]);
    out += "V[" + std::to_string(index) + "]";
    if (tag != 1) out += ":" + std::to_string(tag);
    i += 3;
    return true;
}

}  // namespace

Result<std::string> decode_plain_string(std::string_view body, Cp932Codec& codec) {
    std::string sjis;
    if (Status s = decode(body, false, sjis, codec); !s) return s.error();
    return sjis;
}

Result<std::string> decode_text_string(std::string_view body, Cp932Codec& codec) {
    std::string plain;
    if (Status s = decode(body, true, plain, codec); !s) return s.error();
    return plain;
}

std::string encode_plain_string(std::string_view sjis) {
    Cp932Codec codec;
    return encode_plain_string(sjis, codec);
}

std::string encode_text_string(std::string_view plain) {
    Cp932Codec codec;
    return encode_text_string(plain, codec);
}

std::string encode_plain_string(std::string_view sjis, Cp932Codec& codec) {
    std::string out;
    size_t i = 0;
    while (i < sjis.size()) encode_char(sjis, i, out, codec);
    return out;
}

std::string encode_text_string(std::string_view plain, Cp932Codec& codec) {
    std::string out;
    size_t i = 0;
    while (i < plain.size()) {
        if (uint8_t(plain[i]) != kCode || i + 1 >= plain.size()) {
            encode_char(plain, i, out, codec);
            continue;
        }
        uint8_t code = uint8_t(plain[i + 1]);
        if (code == kLineBreak) {
            out += "\\n";
            i += 2;
        } else if (code == kDefaultColour) {
            out += "\\c{}";
            i += 2;
        } else if (code >= kFirstNameCode && code < kFirstNameCode + kNameRecords) {
            out += "\\N{" + std::to_string(code - kFirstNameCode) + "}";
            i += 2;
        } else if (code == kColour) {
            std::string colour = "\\c{";
            size_t j = i + 2;
            bool ok = true;
            for (int k = 0; k < 3 && ok; ++k) {
                if (k) colour += ",";
                ok = encode_colour_component(plain, j, colour);
            }
            if (ok) {
                out += colour + "}";
                i = j;
            } else {
                encode_char(plain, i, out, codec);
            }
        } else {
            encode_char(plain, i, out, codec);
        }
    }
    return out;
}

}  // namespace q::tool
