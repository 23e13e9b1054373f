#include "common/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/game_path.h"

namespace q {

int open_regular_file(const char* path, int flags, struct stat* st) {
    // O_NONBLOCK makes the open of a pipe return at once; it means nothing for a
    // regular file, but is taken off again so that reads behave as usual.
    int fd = ::open(path, flags | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat s {};
    if (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) {
        const int err = S_ISDIR(s.st_mode) ? EISDIR : kNotRegularFile;
        ::close(fd);
        errno = err;
        return -1;
    }
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    if (st) *st = s;
    return fd;
}

bool names_regular_file(const char* path) {
    struct stat s;
    return ::stat(path, &s) == 0 && S_ISREG(s.st_mode);
}

bool writable_as_file(const char* path) {
    struct stat s;
    if (::stat(path, &s) != 0) return errno == ENOENT && ::lstat(path, &s) != 0;  // a dangling link is refused
    return S_ISREG(s.st_mode);
}

std::string unreadable_reason(const std::string& native_path) {
    const std::string path = resolve_existing(native_path);
    if (path.empty()) return "is missing";
    int fd = open_regular_file(path.c_str(), O_RDONLY);
    if (fd < 0) return open_problem(errno);
    ::close(fd);
    return {};
}

std::string open_problem(int err) {
    if (err == EISDIR) return "is a folder";
    if (err == kNotRegularFile) return "is not a regular file (a pipe, a device or a socket)";
    return std::strerror(err);
}

}  // namespace q
