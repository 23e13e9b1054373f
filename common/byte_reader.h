// Bounds-checked big-endian reading and writing of byte buffers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace q {

// Reads from a byte span. Every read checks the bounds; the first read that does
// not fit sets the sticky failure flag, returns false and leaves the output zeroed.
class ByteReader {
public:
    // A start position beyond the span is clamped to its end and counts as a failed read, so pos_
    // <= size_ holds from the start and size_ - pos_ cannot wrap. The span is not copied: the
    // bytes must outlive the reader and the views it gives out.
    ByteReader(const uint8_t* data, size_t size, size_t pos = 0) : data_(data), size_(size), pos_(pos) {
        if (pos_ > size_) { pos_ = size_; failed_ = true; }
    }

    bool u8(uint8_t& out) {
        out = 0;
        if (!need(1)) return false;
        out = data_[pos_++];
        return true;
    }
    bool u16be(uint16_t& out) {
        out = 0;
        if (!need(2)) return false;
        out = uint16_t((data_[pos_] << 8) | data_[pos_ + 1]);
        pos_ += 2;
        return true;
    }
    bool u32be(uint32_t& out) {
        out = 0;
        if (!need(4)) return false;
        // Each byte is widened to uint32_t before its shift; as a plain int, a byte of 0x80 or
        // more shifted by 24 would reach the sign bit.
        out = (uint32_t(data_[pos_]) << 24) | (uint32_t(data_[pos_ + 1]) << 16) |
              (uint32_t(data_[pos_ + 2]) << 8) | uint32_t(data_[pos_ + 3]);
        pos_ += 4;
        return true;
    }
    bool u16le(uint16_t& out) {
        out = 0;
        if (!need(2)) return false;
        // The low byte comes first: 0x34 0x12 gives 0x1234.
        out = uint16_t(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return true;
    }
    bool u32le(uint32_t& out) {
        out = 0;
        if (!need(4)) return false;
        out = uint32_t(data_[pos_]) | (uint32_t(data_[pos_ + 1]) << 8) |
              (uint32_t(data_[pos_ + 2]) << 16) | (uint32_t(data_[pos_ + 3]) << 24);
        pos_ += 4;
        return true;
    }
    bool bytes(void* out, size_t n) {
        // On failure all n bytes of the output are cleared, so `out` needs room for n even then.
        // With n of 0 neither pointer is touched and both may be null.
        if (!need(n)) { if (n) std::memset(out, 0, n); return false; }
        if (n) std::memcpy(out, data_ + pos_, n);
        pos_ += n;
        return true;
    }
    bool skip(size_t n) {
        if (!need(n)) return false;
        pos_ += n;
        return true;
    }
    // A NUL-terminated string: `out` views the bytes before the NUL, which is consumed.
    // Without a NUL before the end the read fails and nothing is consumed.
    bool cstring(std::string_view& out) {
        out = {};
        if (failed_) return false;
        // The position is checked first so that memchr is not called on an empty rest, where data_
        // may be null.
        const void* nul = pos_ < size_ ? std::memchr(data_ + pos_, 0, size_ - pos_) : nullptr;
        if (!nul) { failed_ = true; return false; }
        size_t len = size_t(static_cast<const uint8_t*>(nul) - (data_ + pos_));
        out = std::string_view(reinterpret_cast<const char*>(data_ + pos_), len);
        // The extra one steps over the NUL: "AB" and its NUL at position 0 give a length of 2 and
        // leave the position at 3.
        pos_ += len + 1;
        return true;
    }

    size_t pos() const { return pos_; }
    size_t size() const { return size_; }
    size_t remaining() const { return size_ - pos_; }
    bool failed() const { return failed_; }
    const uint8_t* data() const { return data_; }

private:
    // Compares n with what is left instead of adding it to pos_, where a huge n taken from a file
    // could overflow. With size 10 and position 8, n = 2 passes and n = 3 fails. The position
    // stays put on failure, but the flag makes later reads fail too, even ones that would fit.
    bool need(size_t n) {
        if (failed_ || n > size_ - pos_) { failed_ = true; return false; }
        return true;
    }
    const uint8_t* data_;
    size_t size_;
    size_t pos_;
    // No method clears this, so a caller may chain many reads and check failed() once at the end.
    bool failed_ = false;
};

// Appends big-endian values to a growing byte vector (tools and save writers).
class ByteWriter {
public:
    // Keeps a reference to the caller's vector, which must outlive the writer. Bytes already in it
    // stay in front and are counted by size().
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}
    void u8(uint8_t v) { out_.push_back(v); }
    void u16be(uint16_t v) { out_.push_back(uint8_t(v >> 8)); out_.push_back(uint8_t(v)); }
    void u32be(uint32_t v) {
        out_.push_back(uint8_t(v >> 24)); out_.push_back(uint8_t(v >> 16));
        out_.push_back(uint8_t(v >> 8)); out_.push_back(uint8_t(v));
    }
    void u16le(uint16_t v) { out_.push_back(uint8_t(v)); out_.push_back(uint8_t(v >> 8)); }
    void u32le(uint32_t v) {
        out_.push_back(uint8_t(v)); out_.push_back(uint8_t(v >> 8));
        out_.push_back(uint8_t(v >> 16)); out_.push_back(uint8_t(v >> 24));
    }
    void bytes(const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        // The source must not lie inside out_ itself, since the insertion may move the vector's
        // storage.
        out_.insert(out_.end(), b, b + n);
    }
    void cstring(std::string_view s) { bytes(s.data(), s.size()); out_.push_back(0); }
    size_t size() const { return out_.size(); }

private:
    std::vector<uint8_t>& out_;
};

// No bounds are checked here: `p` needs four writable bytes, at any alignment.
inline void put_u32be(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24); p[1] = uint8_t(v >> 16); p[2] = uint8_t(v >> 8); p[3] = uint8_t(v);
}
inline uint32_t get_u32be(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
inline uint16_t get_u16be(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

}  // namespace q
