#include "common/sjis.h"

#include <iconv.h>

#include <cerrno>

namespace q {
namespace {

// Runs iconv over the whole input. On an invalid or unconvertible sequence the
// `on_bad` callback appends a replacement and the walk skips `skip` bytes.
template <typename OnBad>
bool convert(const char* to, const char* from, std::string_view in, std::string& out, OnBad on_bad) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    bool clean = true;
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    char buf[512];
    while (src_left > 0) {
        char* dst = buf;
        size_t dst_left = sizeof buf;
        size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
        out.append(buf, size_t(dst - buf));
        if (r == size_t(-1)) {
            if (errno == E2BIG) continue;
            clean = false;
            size_t skip = on_bad(reinterpret_cast<const uint8_t*>(src), src_left, out);
            src += skip;
            src_left -= skip;
        }
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    iconv_close(cd);
    return clean;
}

size_t utf8_sequence_length(const uint8_t* p, size_t left) {
    size_t n = (p[0] < 0x80) ? 1 : (p[0] >> 5) == 6 ? 2 : (p[0] >> 4) == 14 ? 3 : (p[0] >> 3) == 30 ? 4 : 1;
    return n > left ? left : n;
}

}  // namespace

std::string cp932_to_utf8(std::string_view sjis) {
    std::string out;
    out.reserve(sjis.size() * 3 / 2);
    convert("UTF-8", "CP932", sjis, out, [](const uint8_t* p, size_t left, std::string& o) -> size_t {
        o += "\xEF\xBF\xBD";
        return (sjis_is_lead(p[0]) && left >= 2 && sjis_is_trail(p[1])) ? 2 : 1;
    });
    return out;
}

bool utf8_to_cp932(std::string_view utf8, std::string& out) {
    out.clear();
    return convert("CP932", "UTF-8", utf8, out, [](const uint8_t* p, size_t left, std::string&) -> size_t {
        return utf8_sequence_length(p, left);
    });
}

std::string utf8_to_cp932_lossy(std::string_view utf8) {
    std::string out;
    convert("CP932", "UTF-8", utf8, out, [](const uint8_t* p, size_t left, std::string& o) -> size_t {
        o += '?';
        return utf8_sequence_length(p, left);
    });
    return out;
}

}  // namespace q
