// A byte buffer that only grows: a request for more than it holds replaces it by
// one of exactly the requested size; a smaller request reuses it as it is.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace q {

class GrowBuffer {
public:
    // Makes room for `bytes`; false when the allocation fails (the old buffer is
    // gone then). A new buffer starts zeroed.
    bool reserve(size_t bytes) {
        if (bytes <= capacity_ && data_) return true;
        release();
        data_.reset(new (std::nothrow) uint8_t[bytes ? bytes : 1]());
        if (!data_) return false;
        capacity_ = bytes;
        return true;
    }
    void release() {
        data_.reset();
        capacity_ = 0;
    }
    uint8_t* data() { return data_.get(); }
    const uint8_t* data() const { return data_.get(); }
    uint32_t* pixels() { return reinterpret_cast<uint32_t*>(data_.get()); }
    size_t capacity() const { return capacity_; }
    bool allocated() const { return data_ != nullptr; }

private:
    std::unique_ptr<uint8_t[]> data_;
    size_t capacity_ = 0;
};

}  // namespace q
