/*
 * Converts text between code page 932 and UTF-8 through iconv. Text whose bytes are all below 0x80
 * is returned unchanged and needs no converter; other text runs through the one loop in convert(),
 * where the caller's callback decides what replaces a bad sequence and how far to skip. The codec
 * opens a converter when a direction first needs it and keeps it for later calls, while the free
 * functions use a converter that lasts for a single call.
 */
#include "common/sjis.h"

#include <iconv.h>

#include <cerrno>

namespace q {
namespace {

// The value iconv_open returns on failure, and also the start value of the codec's two fields, so
// a failed open is tried again at the next call.
const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);

// Code page 932 and UTF-8 agree on bytes 0x00-0x7F, so text of those bytes
// alone is copied as it is.
bool all_ascii(std::string_view s) {
    for (char c : s)
        if (uint8_t(c) >= 0x80) return false;
    return true;
}

// Runs iconv over the whole input. On an invalid or unconvertible sequence the
// `on_bad` callback appends a replacement and the walk skips `skip` bytes.
template <typename OnBad>
bool convert(iconv_t cd, std::string_view in, std::string& out, OnBad on_bad) {
    bool clean = true;
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    char buf[512];
    // Resets the converter's shift state, since a kept converter may still hold state from the
    // text before.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (src_left > 0) {
        char* dst = buf;
        size_t dst_left = sizeof buf;
        size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
        // Appended before the result is checked: a call that stops on an error has still written
        // what it converted up to that point.
        out.append(buf, size_t(dst - buf));
        if (r == size_t(-1)) {
            // The buffer is full but src has advanced, so the next turn goes on from there with an
            // empty buffer.
            if (errno == E2BIG) continue;
            clean = false;
            // src now points at the bad sequence. The callback must return at least 1 and at most
            // src_left, or the loop would stall or src_left would wrap.
            size_t skip = on_bad(reinterpret_cast<const uint8_t*>(src), src_left, out);
            src += skip;
            src_left -= skip;
        }
    }
    return clean;
}

size_t utf8_sequence_length(const uint8_t* p, size_t left) {
    // The lead byte gives the length: 0xE3 >> 4 is 14, so 3 bytes; a stray 0x82 matches no pattern
    // and counts as 1.
    size_t n = (p[0] < 0x80) ? 1 : (p[0] >> 5) == 6 ? 2 : (p[0] >> 4) == 14 ? 3 : (p[0] >> 3) == 30 ? 4 : 1;
    return n > left ? left : n;
}

void append_sjis_as_utf8(iconv_t cd, std::string_view sjis, std::string& out) {
    convert(cd, sjis, out, [](const uint8_t* p, size_t left, std::string& o) -> size_t {
        o += "\xEF\xBF\xBD";
        // A well-formed but unmapped pair is skipped whole; otherwise a trail byte such as 0x41
        // would come out as the letter A.
        return (sjis_is_lead(p[0]) && left >= 2 && sjis_is_trail(p[1])) ? 2 : 1;
    });
}

bool append_utf8_as_sjis(iconv_t cd, std::string_view utf8, std::string& out) {
    return convert(cd, utf8, out, [](const uint8_t* p, size_t left, std::string&) -> size_t {
        return utf8_sequence_length(p, left);
    });
}

}  // namespace

Cp932Codec::~Cp932Codec() {
    if (to_utf8_ != kClosed) iconv_close(to_utf8_);
    if (from_utf8_ != kClosed) iconv_close(from_utf8_);
}

std::string Cp932Codec::to_utf8(std::string_view sjis) {
    if (all_ascii(sjis)) return std::string(sjis);
    if (to_utf8_ == kClosed) to_utf8_ = iconv_open("UTF-8", "CP932");
    std::string out;
    if (to_utf8_ == kClosed) return out;
    out.reserve(sjis.size() * 3 / 2);
    append_sjis_as_utf8(to_utf8_, sjis, out);
    return out;
}

bool Cp932Codec::from_utf8(std::string_view utf8, std::string& out) {
    out.clear();
    if (all_ascii(utf8)) {
        out.assign(utf8);
        return true;
    }
    if (from_utf8_ == kClosed) from_utf8_ = iconv_open("CP932", "UTF-8");
    if (from_utf8_ == kClosed) return false;
    return append_utf8_as_sjis(from_utf8_, utf8, out);
}

std::string cp932_to_utf8(std::string_view sjis) {
    Cp932Codec codec;
    return codec.to_utf8(sjis);
}

bool utf8_to_cp932(std::string_view utf8, std::string& out) {
    Cp932Codec codec;
    return codec.from_utf8(utf8, out);
}

std::string utf8_to_cp932_lossy(std::string_view utf8) {
    if (all_ascii(utf8)) return std::string(utf8);
    std::string out;
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == kClosed) return out;
    convert(cd, utf8, out, [](const uint8_t* p, size_t left, std::string& o) -> size_t {
        o += '?';
        return utf8_sequence_length(p, left);
    });
    iconv_close(cd);
    return out;
}

}  // namespace q
