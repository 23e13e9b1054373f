/*
 * Undoes a one-byte XOR over text, copying until the terminator, the end of the operand or a full
 * output. A colour change is the exception: its two leading bytes are scrambled, but its component
 * bytes are stored plain, so they are measured and copied unchanged.
 */
#include "engine/text/text_operand.h"

#include <cstring>

namespace q {
namespace {

constexpr uint8_t kCodeLead = 0xFF;
constexpr uint8_t kColourCode = 0x02;

// Bytes of the three colour components at p (tag, then 1 or 2 bytes each); 0
// when they do not fit in `avail`.
size_t colour_length(const uint8_t* p, size_t avail) {
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        if (at >= avail) return 0;
        // A zero tag has one byte after it and any other tag two, so three components take 6 to 9
        // bytes.
        at += p[at] == 0 ? 2 : 3;
    }
    return at <= avail ? at : 0;
}

}  // namespace

size_t descramble_bounded(const uint8_t* p, size_t size, uint8_t key, uint8_t terminator, uint8_t* out,
                          size_t capacity) {
    size_t at = 0, n = 0;
    while (at < size && n < capacity) {
        const uint8_t c = uint8_t(p[at] ^ key);
        if (c == terminator) break;
        if (c == kCodeLead && at + 1 < size && uint8_t(p[at + 1] ^ key) == kColourCode) {
            const size_t len = colour_length(p + at + 2, size - at - 2);
            if (len == 0 || n + 2 + len > capacity) break;
            out[n++] = kCodeLead;
            out[n++] = kColourCode;
            std::memcpy(out + n, p + at + 2, len);
            n += len;
            at += 2 + len;
            continue;
        }
        out[n++] = c;
        ++at;
    }
    return n;
}

}  // namespace q
