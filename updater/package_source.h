// A sequential source of package bytes: the package file itself, or a byte span
// (tests, fuzzing). Every read is checked against the source's size first, so no
// read and no allocation sized from a field can go past the end.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/byte_reader.h"

namespace q {

class PackageSource {
public:
    virtual ~PackageSource() = default;
    // The name used in messages ("update.exe").
    virtual const std::string& name() const = 0;
    virtual uint64_t size() const = 0;
    virtual uint64_t position() const = 0;
    uint64_t remaining() const { return size() - position(); }
    // Reads exactly `n` bytes. False when fewer remain or the read fails; the
    // position is then unspecified and the source should not be read further.
    virtual bool read(uint8_t* out, size_t n) = 0;
    // Moves to an absolute position, which must not lie beyond the end.
    virtual bool seek(uint64_t pos) = 0;
    bool skip(uint64_t n) { return n <= remaining() && seek(position() + n); }
};

// The package file, opened for reading for the source's whole life.
class FilePackageSource final : public PackageSource {
public:
    FilePackageSource() = default;
    FilePackageSource(const FilePackageSource&) = delete;
    FilePackageSource& operator=(const FilePackageSource&) = delete;
    ~FilePackageSource() override { close(); }

    // False when the file cannot be opened or its size cannot be taken.
    bool open(const std::string& path, const std::string& display_name);
    void close();
    bool is_open() const { return file_ != nullptr; }

    const std::string& name() const override { return name_; }
    uint64_t size() const override { return size_; }
    uint64_t position() const override { return pos_; }
    bool read(uint8_t* out, size_t n) override;
    bool seek(uint64_t pos) override;

private:
    std::FILE* file_ = nullptr;
    std::string name_;
    uint64_t size_ = 0;
    uint64_t pos_ = 0;
};

// A package held in memory.
class MemoryPackageSource final : public PackageSource {
public:
    MemoryPackageSource(const uint8_t* data, size_t size, std::string name)
        : data_(data), size_(size), name_(std::move(name)) {}

    const std::string& name() const override { return name_; }
    uint64_t size() const override { return size_; }
    uint64_t position() const override { return pos_; }
    bool read(uint8_t* out, size_t n) override;
    bool seek(uint64_t pos) override;

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    std::string name_;
};

}  // namespace q
