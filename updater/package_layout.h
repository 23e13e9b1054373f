// Layout of an update package: the fields appended to update.exe after its
// 61440-byte program part. Integers are unsigned 32-bit little-endian; text fields
// are fixed 260-byte blocks holding a NUL-terminated Shift-JIS string (the bytes
// after the NUL are not meaningful).
//
//   title | version | picture size n | picture block (n bytes) | vendor key |
//   product key | installed text | not-installed text | entries...
//   entry: relative path | data size s | s bytes of the new file
//
// The entry list runs to the end of the file. Header-only so that the toolchain's
// builder and dumper share it without linking the updater.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/byte_reader.h"

namespace q::package {

constexpr uint64_t kPackageOffset = 61440;  // 0xF000
constexpr size_t kTextFieldSize = 260;
constexpr size_t kSizeFieldSize = 4;
constexpr size_t kEntryHeadSize = kTextFieldSize + kSizeFieldSize;

// The picture block is a device-independent bitmap without its file header; the
// updater shows a 320 x 240 area of it.
constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 240;
constexpr uint32_t kInfoHeaderSize = 40;

// The string held by a text field: the bytes before the first NUL. False when the
// field holds no NUL at all.
inline bool text_field_value(const uint8_t (&field)[kTextFieldSize], std::string_view& out) {
    ByteReader r(field, kTextFieldSize);
    return r.cstring(out);
}

// The 32-bit little-endian value of a size field.
inline uint32_t size_field_value(const uint8_t (&field)[kSizeFieldSize]) {
    ByteReader r(field, kSizeFieldSize);
    uint32_t v = 0;
    r.u32le(v);
    return v;
}

}  // namespace q::package
