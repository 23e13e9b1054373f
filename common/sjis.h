// Shift-JIS (code page 932) helpers and conversion to and from UTF-8.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace q {

// Lead byte of a double-byte character: 0x81-0x9F or 0xE0-0xFC.
inline bool sjis_is_lead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
// Second byte of a double-byte character: 0x40-0x7E or 0x80-0xFC.
inline bool sjis_is_trail(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// CP932 text to UTF-8. Bytes that do not decode become U+FFFD; never fails.
std::string cp932_to_utf8(std::string_view sjis);

// UTF-8 text to CP932. Returns false (and leaves `out` with what converted) when a
// character has no CP932 form or the input is not valid UTF-8.
bool utf8_to_cp932(std::string_view utf8, std::string& out);

// Convenience: UTF-8 to CP932, unconvertible characters become '?'.
std::string utf8_to_cp932_lossy(std::string_view utf8);

// The two conversions above for many short texts (a disassembly converts one
// character at a time): each direction's converter is opened at its first use
// and kept until the codec goes.
class Cp932Codec {
public:
    Cp932Codec() = default;
    ~Cp932Codec();
    Cp932Codec(const Cp932Codec&) = delete;
    Cp932Codec& operator=(const Cp932Codec&) = delete;

    std::string to_utf8(std::string_view sjis);                  // as cp932_to_utf8
    bool from_utf8(std::string_view utf8, std::string& out);     // as utf8_to_cp932

private:
    void* to_utf8_ = reinterpret_cast<void*>(-1);
    void* from_utf8_ = reinterpret_cast<void*>(-1);
};

}  // namespace q
