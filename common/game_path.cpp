/*
 * Turns names from game data (CP932, backslashes, differing letter case) into paths on a
 * case-sensitive file system, and reads and writes files through them. join_game_path only builds
 * text; the resolve functions look on disc, component by component, taking an exact match before
 * one with ASCII case folded. The readers resolve first and then open regular files only.
 * write_file_atomic fills a locked temporary beside the target and renames it over;
 * remove_stale_temporaries relies on that lock and on the same name pattern to tell leftovers from
 * files still being written.
 */
#include "common/game_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/regular_file.h"
#include "common/sjis.h"

namespace q {
namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

// Appends one converted component; "" and "." name nothing, and ".." is dropped so
// that a name from game data never climbs out of the folder it is joined to.
void append_component(std::string& out, std::string_view sjis_component) {
    if (sjis_component.empty() || sjis_component == "." || sjis_component == "..") return;
    if (!out.empty() && out.back() != '/') out += '/';
    out += cp932_to_utf8(sjis_component);
}

// Bytes from 0x80 up pass unchanged, so UTF-8 sequences stay intact and only the letters A to Z
// match in either case.
char fold_ascii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool equal_folded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (fold_ascii(a[i]) != fold_ascii(b[i])) return false;
    return true;
}

bool path_exists(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a dangling link counts as existing.
    return ::lstat(path.c_str(), &st) == 0;
}

bool is_directory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder to list for a resolved prefix ("" is the current folder).
std::string listing_dir(const std::string& prefix) { return prefix.empty() ? std::string(".") : prefix; }

// Finds the entry of `dir` whose name equals `name` with ASCII case folded. When
// several match, the smallest name wins so that the choice does not depend on the
// order the file system lists them in.
bool find_folded_entry(const std::string& dir, std::string_view name, std::string& found) {
    DIR* d = ::opendir(listing_dir(dir).c_str());
    if (!d) return false;
    bool any = false;
    while (const dirent* e = ::readdir(d)) {
        std::string_view entry(e->d_name);
        if (!equal_folded(entry, name)) continue;
        // Bytewise order puts capitals first: of "DATA", "Data" and "data", "DATA" is chosen.
        if (!any || entry < found) found.assign(entry);
        any = true;
    }
    ::closedir(d);
    return any;
}

// Joins a resolved prefix and a component.
std::string child(const std::string& prefix, std::string_view name) {
    std::string out = prefix;
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
    return out;
}

struct SplitPath {
    std::string root;  // "/" for an absolute path, else ""
    // Views into the path given to split_native, whose text must outlive this struct.
    std::vector<std::string_view> parts;
    bool trailing_slash = false;
};

// Empty parts and "." are dropped while ".." is kept: "/a//b/./c/" gives the root "/", the parts
// a, b, c and trailing_slash set. "/" alone gives the root, no parts and no trailing slash.
SplitPath split_native(std::string_view path) {
    SplitPath s;
    if (!path.empty() && path.front() == '/') s.root = "/";
    s.trailing_slash = path.size() > 1 && path.back() == '/';
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != ".") s.parts.push_back(part);
        start = end + 1;
    }
    return s;
}

// Resolves the components [0, count) one by one, each exactly or else by folded
// match. False when one of them has no match.
bool resolve_parts(const SplitPath& s, size_t count, std::string& out) {
    out = s.root;
    for (size_t i = 0; i < count; ++i) {
        std::string_view part = s.parts[i];
        std::string exact = child(out, part);
        // ".." is taken without a look on disc, since it has no other spelling to find. The exact
        // test comes before the folded one, which also spares listing the folder.
        if (part == ".." || path_exists(exact)) {
            out = std::move(exact);
            continue;
        }
        std::string found;
        if (!find_folded_entry(out, part, found)) return false;
        out = child(out, found);
    }
    return true;
}

// resolve_parts for folders that may be missing: each component matches an
// existing folder case-insensitively, or is created as given.
bool resolve_or_make_parts(const SplitPath& s, size_t count, std::string& out) {
    out = s.root;
    for (size_t i = 0; i < count; ++i) {
        std::string_view part = s.parts[i];
        std::string exact = child(out, part);
        std::string found;
        // The order is the exact name, a folded match, then mkdir: creating before the folded
        // search would put "save" beside an existing "SAVE". EEXIST counts as made, for another
        // process may have created the folder meanwhile.
        if (part == ".." || path_exists(exact)) out = std::move(exact);
        else if (find_folded_entry(out, part, found)) out = child(out, found);
        else if (::mkdir(exact.c_str(), 0755) == 0 || errno == EEXIST) out = std::move(exact);
        else return false;
    }
    return true;
}

void finish_resolved(std::string& out, const SplitPath& s) {
    if (out.empty()) out = ".";
    if (s.trailing_slash && out.back() != '/') out += '/';
}

bool read_all(int fd, uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::read(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

bool write_all(int fd, const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

Error file_error(const std::string& path, const char* what, int err) {
    std::string problem = what;
    if (err) problem += std::string(": ") + std::strerror(err);
    return error_at(path, problem);
}

std::string folder_of(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A new file takes the permissions of the file it replaces, or rw-r--r--.
void copy_mode(int fd, const std::string& target) {
    struct stat st;
    // mkostemp makes the temporary accessible to its owner only, so without this the replacement
    // would lose the old file's mode.
    mode_t mode = (::stat(target.c_str(), &st) == 0) ? (st.st_mode & 07777) : 0644;
    (void)::fchmod(fd, mode);
}

void sync_folder(const std::string& folder) {
    // A rename is a change to the folder, so the folder itself is synced to make the new entry
    // last through a crash. A failure here is not reported, as the file is already in place.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

// Splits at both kinds of separator while the bytes are still CP932, then converts each component.
// "DATA\BG\" joined to "/g" gives "/g/DATA/BG/"; a leading separator yields an empty component, so
// the name stays below native_dir.
std::string join_game_path(std::string_view native_dir, std::string_view sjis_name) {
    std::string out(native_dir);
    size_t start = 0;
    size_t i = 0;
    bool names_folder = false;
    while (i < sjis_name.size()) {
        uint8_t b = uint8_t(sjis_name[i]);
        // A lead byte at the very end has no partner and is handled as a single byte, which keeps
        // the step of two within the string.
        if (sjis_is_lead(b) && i + 1 < sjis_name.size()) {
            i += 2;  // the second byte may be 0x5C and is part of the character
            names_folder = false;
            continue;
        }
        if (is_separator(char(b))) {
            append_component(out, sjis_name.substr(start, i - start));
            start = i + 1;
        }
        names_folder = is_separator(char(b));
        ++i;
    }
    append_component(out, sjis_name.substr(start));
    if (names_folder && !out.empty() && out.back() != '/') out += '/';
    return out;
}

std::string resolve_existing(std::string_view native_path) {
    if (native_path.empty()) return {};
    std::string given(native_path);
    // The path as given is tried first, so a correctly spelled one costs a single lstat and comes
    // back unchanged.
    if (path_exists(given)) return given;
    SplitPath s = split_native(native_path);
    std::string out;
    if (!resolve_parts(s, s.parts.size(), out)) return {};
    finish_resolved(out, s);
    return out;
}

// Every folder must exist, but the last component may be missing. With "save/DATA.BIN" on disc,
// "Save/data.bin" gives that existing file, so that no second spelling appears beside it; with
// only the folder there, the result is "save/data.bin". An empty result means that no target can
// be named.
std::string resolve_for_write(std::string_view native_path) {
    if (native_path.empty()) return {};
    SplitPath s = split_native(native_path);
    if (s.parts.empty()) return std::string(native_path);
    std::string folder;
    if (!resolve_parts(s, s.parts.size() - 1, folder)) return {};
    // resolve_parts only shows that the name exists, and it may be a file. An empty folder is the
    // current one and is not tested, as stat on "" fails.
    if (!folder.empty() && !is_directory(folder)) return {};
    std::string_view last = s.parts.back();
    std::string target = child(folder, last);
    std::string found;
    if (!path_exists(target) && last != ".." && find_folded_entry(folder, last, found)) target = child(folder, found);
    finish_resolved(target, s);
    return target;
}

std::string make_game_folders(std::string_view native_dir) {
    if (native_dir.empty()) return {};
    SplitPath s = split_native(native_dir);
    std::string folder;
    if (!resolve_or_make_parts(s, s.parts.size(), folder) || (!folder.empty() && !is_directory(folder))) return {};
    finish_resolved(folder, s);
    return folder;
}

FILE* open_game_file(std::string_view native_path) {
    std::string path = resolve_existing(native_path);
    if (path.empty()) return nullptr;
    int fd = open_regular_file(path.c_str(), O_RDONLY);
    if (fd < 0) return nullptr;
    FILE* f = ::fdopen(fd, "rb");
    if (!f) ::close(fd);
    return f;
}

namespace {

// Opens the file and reads its size: the descriptor, or -1 after `problem`
// says why not.
int open_for_reading(std::string_view native_path, uint64_t& size, std::string& problem) {
    std::string path = resolve_existing(native_path);
    if (path.empty()) {
        problem = "is missing";
        return -1;
    }
    struct stat st;
    int fd = open_regular_file(path.c_str(), O_RDONLY, &st);
    if (fd < 0) problem = open_problem(errno);
    size = fd < 0 ? 0 : uint64_t(st.st_size);
    return fd;
}

// Reads `size` bytes and closes the descriptor; empty, or why it failed.
std::string read_and_close(int fd, uint8_t* data, size_t size) {
    // A read that returns 0 sets no error, so err stays 0 and is reported as an early end. errno
    // is saved before close can change it.
    errno = 0;
    const bool ok = read_all(fd, data, size);
    const int err = errno;
    ::close(fd);
    if (ok) return {};
    return err ? std::strerror(err) : "the file ends early";
}

Error unreadable(std::string_view native_path, const std::string& problem) {
    return error_at(std::string(native_path), "cannot be read: " + problem);
}

}  // namespace

Status read_game_file(std::string_view native_path, std::vector<uint8_t>& out) {
    uint64_t size;
    std::string problem;
    int fd = open_for_reading(native_path, size, problem);
    if (fd < 0) return unreadable(native_path, problem);
    out.resize(size_t(size));
    problem = read_and_close(fd, out.data(), out.size());
    if (!problem.empty()) return unreadable(native_path, problem);
    return {};
}

// The buffer only grows, so buffer.size() may exceed the file and `length` alone says how many
// bytes are valid. It stays 0 until the read has succeeded, so a failure never leaves an old
// length beside new bytes.
Status read_game_file_grow_only(std::string_view native_path, std::vector<uint8_t>& buffer, uint32_t& length) {
    length = 0;
    uint64_t size;
    std::string problem;
    int fd = open_for_reading(native_path, size, problem);
    if (fd < 0) return unreadable(native_path, problem);
    if (size > UINT32_MAX) {
        ::close(fd);
        return unreadable(native_path, "it is 4 GiB or larger");
    }
    // Swapping in a fresh vector avoids copying the old bytes, as resize would when it
    // reallocates.
    if (size > buffer.size()) std::vector<uint8_t>(size_t(size)).swap(buffer);
    problem = read_and_close(fd, buffer.data(), size_t(size));
    if (!problem.empty()) return unreadable(native_path, problem);
    length = uint32_t(size);
    return {};
}

bool game_dir_exists(std::string_view native_path) {
    std::string path = resolve_existing(native_path);
    return !path.empty() && is_directory(path);
}

std::vector<std::string> list_files(std::string_view native_dir) {
    std::vector<std::string> names;
    std::string dir = resolve_existing(native_dir);
    if (dir.empty()) return names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        std::string full = dir + (dir.back() == '/' ? "" : "/") + name;
        if (::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> remove_stale_temporaries(const std::string& native_dir,
                                                  const std::function<bool(std::string_view name)>& wanted) {
    std::vector<std::string> removed;
    const std::string dir = resolve_existing(native_dir);
    if (dir.empty()) return removed;
    constexpr std::string_view kTmp = ".tmp";
    for (const std::string& name : list_files(dir)) {
        // The pattern is a name, ".tmp" and six characters: "save.dat.tmpAb12Cd" has 18, so `at`
        // is 18 - 6 - 4 = 8 and `wanted` gets "save.dat". An `at` of 0 is refused, as no name
        // comes before the suffix.
        const size_t at = name.size() >= kTmp.size() + 6 ? name.size() - 6 - kTmp.size() : std::string::npos;
        if (at == std::string::npos || at == 0 || name.compare(at, kTmp.size(), kTmp) != 0) continue;
        if (!wanted(std::string_view(name).substr(0, at))) continue;
        const std::string path = dir + (dir.back() == '/' ? "" : "/") + name;
        // O_NOFOLLOW makes a link fail to open, and O_NONBLOCK keeps the open from waiting should
        // the name have become a pipe.
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        if (fd < 0) continue;
        // A writer still at work holds its lock: its file is not stale.
        const bool stale = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (stale && ::unlink(path.c_str()) == 0) removed.push_back(name);
        ::close(fd);
    }
    return removed;
}

Status write_file_atomic(const std::string& native_path, const uint8_t* data, size_t size, AtomicWriteStep step) {
    std::string target = resolve_for_write(native_path);
    if (target.empty()) return file_error(native_path, "the folder does not exist", 0);
    // A pipe, a device or a folder under the name is never replaced by the rename.
    if (!writable_as_file(target.c_str())) return error_at(target, open_problem(kNotRegularFile) + "; not replaced");
    // In the target's own folder the temporary is on the same file system, which rename needs.
    std::string temp = target + ".tmpXXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return file_error(target, "cannot create a temporary file", errno);
    ::flock(fd, LOCK_EX);  // released by the close (or the writer's death)
    copy_mode(fd, target);
    // The data is synced before the rename; otherwise a crash could leave the target's name on an
    // incomplete file.
    bool ok = write_all(fd, data, size) && ::fsync(fd) == 0;
    int err = errno;
    // close can report a late write error, so it counts too; an earlier failure keeps its own
    // reason in err.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    // The temporary stays behind here with its lock released, as if the writer had died, and the
    // target is untouched.
    if (ok && step == AtomicWriteStep::kStopBeforeRename) return file_error(target, "stopped before the rename (test hook)", 0);
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return file_error(target, "cannot write", err);
    }
    sync_folder(folder_of(target));
    return {};
}

}  // namespace q
