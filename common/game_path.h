// File names of game data: Shift-JIS names with backslash or slash separators,
// matched case-insensitively against the files on disk.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace q {

// Appends a Shift-JIS relative name (from a script or a data file) to a native
// directory (UTF-8, ending in '/'). Backslashes and slashes at single-byte positions
// separate components; the second byte of a double-byte character is never taken
// for a separator. Components are converted to UTF-8. Empty components are dropped.
std::string join_game_path(std::string_view native_dir, std::string_view sjis_name);

// Returns the path of an existing file or directory, trying the path as given first
// and then a case-insensitive match per component (ASCII letters fold; other bytes
// compare exactly). Returns an empty string when nothing matches.
std::string resolve_existing(std::string_view native_path);

// Like resolve_existing, but for a file that may not exist yet: the directories are
// resolved case-insensitively and the last component is matched when it exists,
// otherwise kept as given. Empty when a directory is missing.
std::string resolve_for_write(std::string_view native_path);

// Makes sure a folder exists: each component matches an existing folder
// case-insensitively first and is created only when none matches. Returns the
// folder's path as found or made; empty when it cannot be made.
std::string make_game_folders(std::string_view native_dir);

// Opens a game file for reading with the case-insensitive fallback. nullptr if absent.
FILE* open_game_file(std::string_view native_path);

// Reads a whole file (with the fallback). Fails with "PATH: cannot be read:
// REASON", the reason "is missing", "is a folder", "is not a regular file
// (...)", "the file ends early" or the system's.
Status read_game_file(std::string_view native_path, std::vector<uint8_t>& out);

// The same into a buffer that only grows: one too small is replaced by one of
// exactly the file's size, a larger one is reused; `length` is the file's size.
// A file of 4 GiB or more is refused.
Status read_game_file_grow_only(std::string_view native_path, std::vector<uint8_t>& buffer, uint32_t& length);

// True when the path names an existing directory (with the fallback).
bool game_dir_exists(std::string_view native_path);

// The names of the regular files in a folder, sorted; empty when it cannot be read.
std::vector<std::string> list_files(std::string_view native_dir);

// Writes a file atomically: a temporary file in the same folder, flushed and synced,
// then renamed over the target. Fails (with the target untouched) on any failure.
// kStopBeforeRename is a test hook: the temporary file is written and left in
// place as a crash at that moment would leave it, and the target is not touched.
// The temporary file is NAME.tmpXXXXXX, held under an exclusive lock (flock)
// while it is written, so that a leftover of a writer that died can be told
// from one being written now.
enum class AtomicWriteStep : uint8_t { kComplete, kStopBeforeRename };
Status write_file_atomic(const std::string& native_path, const uint8_t* data, size_t size,
                         AtomicWriteStep step = AtomicWriteStep::kComplete);

// Removes the leftovers of atomic writes that never finished in a folder: files
// named NAME.tmpXXXXXX whose NAME `wanted` accepts and that no live writer
// holds. Gives the names removed.
std::vector<std::string> remove_stale_temporaries(const std::string& native_dir,
                                                  const std::function<bool(std::string_view name)>& wanted);

}  // namespace q
