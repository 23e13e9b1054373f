/*
 * Reads and writes byte ranges of existing regular files, moves files aside and writes whole ones.
 * The ranged functions open the file, take its size from the same open call, check the range
 * against that size before the first byte moves, and then loop until the whole range is
 * transferred. Reads report why they failed; ranged writes only say whether they succeeded. The
 * two ranged write functions differ in how they find the file and share one loop.
 */
#include "common/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/game_path.h"
#include "common/regular_file.h"

namespace q {
namespace {

// An open descriptor closed at the end of the scope.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    // A copy would close the same descriptor twice, and the second close could hit a file opened
    // in between.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Opens an existing regular file (with the fallback); -1 when there is none,
// `problem` (when given) then saying why.
int open_regular(std::string_view native_path, int flags, uint64_t& size, std::string* problem = nullptr) {
    std::string path = resolve_existing(native_path);
    if (path.empty()) {
        if (problem) *problem = "is missing";
        return -1;
    }
    struct stat st;
    int fd = open_regular_file(path.c_str(), flags, &st);
    if (fd < 0) {
        if (problem) *problem = open_problem(errno);
        return -1;
    }
    size = uint64_t(st.st_size);
    return fd;
}

// Comparing with the remainder avoids overflow in offset + size, and the first test keeps the
// subtraction from wrapping. For a 100-byte file, offset 90 with size 20 fails as 20 > 10, while
// offset 100 with size 0 fits.
bool fits(uint64_t offset, size_t size, uint64_t file_size) {
    return offset <= file_size && size <= file_size - offset;
}

}  // namespace

std::optional<uint64_t> game_file_size(std::string_view native_path) {
    uint64_t size = 0;
    Fd f(open_regular(native_path, O_RDONLY, size));
    if (f.fd < 0) return std::nullopt;
    return size;
}

Status read_game_file_at(std::string_view native_path, uint64_t offset, uint8_t* out, size_t size) {
    auto unreadable = [&](const std::string& problem) {
        return error_at(std::string(native_path), "cannot be read: " + problem);
    };
    uint64_t file_size = 0;
    std::string problem;
    Fd f(open_regular(native_path, O_RDONLY, file_size, &problem));
    if (f.fd < 0) return unreadable(problem);
    if (!fits(offset, size, file_size))
        return unreadable("it holds " + std::to_string(file_size) + " bytes, too few for " + std::to_string(size) +
                          " at byte " + std::to_string(offset));
    size_t done = 0;
    while (done < size) {
        // pread may deliver less than asked, so each turn continues at offset + done.
        ssize_t n = ::pread(f.fd, out + done, size - done, off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return unreadable(std::strerror(errno));
        // The range was checked above, so reaching the end here means the file shrank after it was
        // opened.
        if (n == 0) return unreadable("the file ends early");
        done += size_t(n);
    }
    return {};
}

// pwrite of all `size` bytes into an open file of `file_size` bytes, never past its end.
static bool write_open_file_at(int fd, uint64_t file_size, uint64_t offset, const uint8_t* data, size_t size) {
    // write_game_file_at passes its descriptor on unchecked, so a failed open ends here as -1.
    if (fd < 0 || !fits(offset, size, file_size)) return false;
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::pwrite(fd, data + done, size - done, off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

bool write_resolved_file_at(const char* resolved_path, uint64_t offset, const uint8_t* data, size_t size) {
    struct stat st;
    Fd f(open_regular_file(resolved_path, O_RDWR, &st));
    if (f.fd < 0) return false;
    return write_open_file_at(f.fd, uint64_t(st.st_size), offset, data, size);
}

bool write_game_file_at(std::string_view native_path, uint64_t offset, const uint8_t* data, size_t size) {
    uint64_t file_size = 0;
    Fd f(open_regular(native_path, O_RDWR, file_size));
    return write_open_file_at(f.fd, file_size, offset, data, size);
}

bool rename_no_replace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // These two codes are taken as the flag or the call being unsupported; any other errno, such
    // as EEXIST, is left for the caller.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a hard link fails when the name is taken.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

Result<std::string> move_to_free_name(const std::string& native_path, const std::string& suffix) {
    const std::string from = resolve_existing(native_path);
    if (from.empty()) return error_at(native_path, "cannot be moved aside: it is missing");
    for (int n = 1; n <= 999; ++n) {
        // With the suffix ".bak", "a.dat" is tried as "a.dat.bak", then "a.dat.bak.2", up to
        // "a.dat.bak.999".
        const std::string to = from + suffix + (n == 1 ? "" : "." + std::to_string(n));
        if (rename_no_replace(from, to)) return to;
        // Only a taken name is worth another try, so this relies on rename_no_replace leaving
        // errno from its failing call.
        if (errno != EEXIST) return error_at(from, std::string("cannot be moved aside: ") + std::strerror(errno));
    }
    return error_at(from, "cannot be moved aside: every name up to " + suffix + ".999 is taken");
}

Status write_whole_file(const std::string& native_path, std::string_view bytes) {
    int fd = ::open(native_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return error_at(native_path, "cannot write");
    Fd f(fd);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(f.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return error_at(native_path, "write failed");
        done += size_t(n);
    }
    return {};
}

}  // namespace q
