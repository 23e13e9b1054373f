/*
 * Holds a named lock for as long as one descriptor stays open, by taking a non-blocking exclusive
 * flock on a file derived from the name. acquire gives up whatever the object holds, opens and
 * locks the file, and keeps the descriptor in fd_ only on success; release undoes that. The file
 * stays on disk afterwards, so its presence alone does not mean the lock is held.
 */
#include "common/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace q {
namespace {

bool is_directory(const char* path) {
    struct stat st;
    return path && *path && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp.
std::string lock_folder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (is_directory(runtime)) return runtime;
    const char* tmp = std::getenv("TMPDIR");
    if (is_directory(tmp)) return tmp;
    return "/tmp";
}

// A lock name becomes one file name: separators are replaced.
std::string file_name_for(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (c == '/' || c == '\\') c = '_';
    return out + ".lock";
}

}  // namespace

std::string InstanceLock::path_for(const std::string& name) {
    std::string folder = lock_folder();
    // back() is valid because lock_folder skips empty settings and ends at "/tmp".
    if (folder.back() != '/') folder += '/';
    return folder + file_name_for(name);
}

Result<InstanceLock::Claim> InstanceLock::acquire(const std::string& name) {
    release();
    std::string path = path_for(name);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return error_at(path, std::string("cannot open the lock file: ") + std::strerror(errno));
    int r;
    do r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r == 0) {
        fd_ = fd;
        return Claim::Acquired;
    }
    // Saved first, since close may overwrite errno.
    int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return Claim::AlreadyHeld;
    return error_at(path, std::string("cannot lock: ") + std::strerror(err));
}

void InstanceLock::release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace q
