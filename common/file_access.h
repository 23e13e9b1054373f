// Reading and writing parts of a file in place, and writing a whole file, for
// code outside common/ and platform/ that must not open files itself. Paths are
// native (UTF-8); the ranged functions use the case-insensitive fallback of
// game_path.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace q {

// The size of an existing regular file; nothing when there is none.
std::optional<uint64_t> game_file_size(std::string_view native_path);

// Reads exactly `size` bytes at `offset`. Fails with "PATH: cannot be read:
// REASON" when the file is missing, no regular file, shorter or unreadable.
Status read_game_file_at(std::string_view native_path, uint64_t offset, uint8_t* out, size_t size);

// Writes into an existing file only, never past its end. False when the file is
// missing, too short or cannot be written.
bool write_game_file_at(std::string_view native_path, uint64_t offset, const uint8_t* data, size_t size);

// The same at a path already resolved on disc (as resolve_existing gives it),
// opened as it is: nothing is allocated, so that steady play may call it.
bool write_resolved_file_at(const char* resolved_path, uint64_t offset, const uint8_t* data, size_t size);

// Moves an existing file to the first free name of NAME.SUFFIX, NAME.SUFFIX.2,
// NAME.SUFFIX.3 ... in its folder, never replacing anything there. Gives the
// new path, or "PATH: cannot be moved aside: reason".
Result<std::string> move_to_free_name(const std::string& native_path, const std::string& suffix);

// Renames `from` to `to` only when nothing is at `to`; false (errno EEXIST when
// something is) otherwise.
bool rename_no_replace(const std::string& from, const std::string& to);

// Creates or truncates the file and writes `bytes` (not atomically: for reports
// such as a run's dump). Fails with "PATH: cannot write" or "PATH: write failed".
Status write_whole_file(const std::string& native_path, std::string_view bytes);

}  // namespace q
