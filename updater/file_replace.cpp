#include "updater/file_replace.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/game_path.h"

namespace q {

namespace fs = std::filesystem;

namespace {

void pace_step(Clock* pace) {
    if (pace) pace->sleep_ms(1);
}

// Keeps the current target under the backup name. A hard link costs nothing and
// leaves the target in place; where links are not possible the file is copied.
Status make_backup(const std::string& target, const std::string& backup) {
    std::error_code ec;
    fs::file_status st = fs::symlink_status(backup, ec);
    if (fs::is_directory(st)) return Error{"the backup name " + backup + " is taken by a directory"};
    if (fs::exists(st) && !fs::remove(backup, ec))
        return Error{"the old backup " + backup + " cannot be deleted: " + ec.message()};
    fs::create_hard_link(target, backup, ec);
    if (!ec) return {};
    ec.clear();
    fs::copy_file(target, backup, fs::copy_options::overwrite_existing, ec);
    if (ec) return Error{"the backup " + backup + " cannot be made: " + ec.message()};
    return {};
}

// Puts the old file back: the backup is renamed over whatever the target holds now.
void restore_backup(const std::string& target, const std::string& backup, std::string& detail) {
    std::error_code ec;
    fs::rename(backup, target, ec);
    if (ec) detail += "; the old file stays in " + backup + " (" + ec.message() + ")";
}

// The new file's size as seen through a fresh read handle; false when it cannot be opened.
bool open_and_measure(const std::string& target, uint64_t& size) {
    std::FILE* f = std::fopen(target.c_str(), "rb");
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long end = ok ? std::ftell(f) : -1;
    std::fclose(f);
    if (end < 0) return false;
    size = uint64_t(end);
    return true;
}

}  // namespace

ReplaceResult replace_file(const std::string& target, const std::string& backup, const uint8_t* data, size_t size,
                           const ReplaceHooks& hooks, Clock* pace, std::string& detail) {
    detail.clear();
    std::error_code ec;
    pace_step(pace);
    if (Status backed = make_backup(target, backup); !backed) {
        detail = backed.message();
        return ReplaceResult::WriteFailed;
    }

    pace_step(pace);
    if (Status written = write_file_atomic(target, data, size); !written) {
        detail = "the new file cannot be written: " + written.message();
        fs::remove(backup, ec);
        return ReplaceResult::WriteFailed;
    }
    if (hooks.after_write) hooks.after_write(target);

    pace_step(pace);
    uint64_t written = 0;
    if (!open_and_measure(target, written)) {
        detail = "the new file " + target + " cannot be opened for reading";
        restore_backup(target, backup, detail);
        return ReplaceResult::OpenFailed;
    }
    pace_step(pace);
    if (written != size) {
        detail = "the new file " + target + " holds " + std::to_string(written) + " bytes instead of " +
                 std::to_string(size);
        restore_backup(target, backup, detail);
        return ReplaceResult::VerifyFailed;
    }
    fs::remove(backup, ec);
    return ReplaceResult::Replaced;
}

}  // namespace q
