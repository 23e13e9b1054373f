// Opening files that must be regular files. A named pipe, a device or a socket
// where a game file, a registry file or a package is expected would otherwise
// hold the open for ever (a pipe waits for a writer) or give endless bytes;
// these functions never wait and refuse anything but a regular file.
#pragma once
#include <sys/stat.h>

#include <string>

namespace q {

// The errno these functions leave for a path that exists but is no regular file
// (open(2) itself never gives it); not_regular_problem() words it.
constexpr int kNotRegularFile = ESPIPE;

// Opens an existing regular file with `flags` (O_CLOEXEC is added) without
// blocking on a pipe or a device; -1 with errno set otherwise (EISDIR for a
// folder, kNotRegularFile for anything else that is not a regular file). `st`,
// when given, receives the file's status.
int open_regular_file(const char* path, int flags, struct stat* st = nullptr);

// True when the path names a regular file (links followed); false for a
// folder, a pipe, a device or nothing.
bool names_regular_file(const char* path);

// True when nothing is at the path or a regular file is: a name a file may be
// written to without replacing a pipe, a device or a folder.
bool writable_as_file(const char* path);

// Why a game file (with the case-insensitive fallback) cannot be read, in
// words: "is missing", "is a folder", "is not a regular file (...)", or the
// system's reason; empty when it can be opened.
std::string unreadable_reason(const std::string& native_path);

// The reason for an errno of a failed open, in words: "is a folder", "is not a
// regular file (a pipe, a device or a socket)" or strerror's text.
std::string open_problem(int err);

}  // namespace q
