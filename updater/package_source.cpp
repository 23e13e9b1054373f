/*
 * Keeps a position beside the data, for a file or for a byte span, and moves it only after a read
 * or seek has succeeded. A file source has to be opened first; until then its size is 0 and its
 * reads and seeks fail.
 */
#include "updater/package_source.h"

#include <filesystem>
#include <system_error>

namespace q {

bool FilePackageSource::open(const std::string& path, const std::string& display_name) {
    close();
    name_ = display_name;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    uint64_t size = std::filesystem::file_size(path, ec);
    if (ec) return false;
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return false;
    size_ = size;
    pos_ = 0;
    return true;
}

void FilePackageSource::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    size_ = 0;
    pos_ = 0;
}

bool FilePackageSource::read(uint8_t* out, size_t n) {
    if (!file_ || n > remaining()) return false;
    if (n && std::fread(out, 1, n, file_) != n) return false;
    pos_ += n;
    return true;
}

bool FilePackageSource::seek(uint64_t pos) {
    // A position equal to the size is allowed, as skipping the last entry's data ends there.
    if (!file_ || pos > size_) return false;
    if (std::fseek(file_, long(pos), SEEK_SET) != 0) return false;
    pos_ = pos;
    return true;
}

bool MemoryPackageSource::read(uint8_t* out, size_t n) {
    ByteReader r(data_, size_, pos_);
    if (!r.bytes(out, n)) return false;
    pos_ = r.pos();
    return true;
}

bool MemoryPackageSource::seek(uint64_t pos) {
    if (pos > size_) return false;
    pos_ = size_t(pos);
    return true;
}

}  // namespace q
