#include "updater/file_replace.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/game_path.h"

namespace q {

namespace fs = std::filesystem;

Status write_new_file(const std::string& path, const uint8_t* data, size_t size, const std::string& like) {
    if (Status written = write_file_atomic(path, data, size); !written)
        return Error{"the new file cannot be written: " + written.message()};
    std::error_code ec;
    const fs::perms mode = fs::status(like, ec).permissions();
    if (!ec) fs::permissions(path, mode, ec);  // an executable stays one
    return {};
}

bool open_and_measure(const std::string& path, uint64_t& size) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long end = ok ? std::ftell(f) : -1;
    std::fclose(f);
    if (end < 0) return false;
    size = uint64_t(end);
    return true;
}

Status keep_backup(const std::string& target, const std::string& backup) {
    std::error_code ec;
    fs::create_hard_link(target, backup, ec);
    if (!ec) return {};
    ec.clear();
    fs::copy_file(target, backup, fs::copy_options::none, ec);
    if (ec) return Error{"the backup " + backup + " cannot be made: " + ec.message()};
    return {};
}

}  // namespace q
