// What `qtool build` and `qtool lint` read from a game's source folder: which
// files there are, which scenario a source file is, whether an output is
// newer than its sources, the cursor's settings.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "common/result.h"

namespace q::tool {

// The regular files of `dir` whose extension is `ext` (case ignored; "" for
// any), sorted by name; empty when the folder does not exist.
std::vector<std::filesystem::path> sorted_files(const std::filesystem::path& dir, const std::string& ext);

// The scenario a source file builds: story.src is 0, seenNNNN.src is NNNN;
// -1 for any other file.
int scenario_number(const std::filesystem::path& file);

// "SEEN0012.TXT"
std::string scenario_file_name(int number);

// True when `out` exists and is at least as new as every input that exists.
bool up_to_date(const std::filesystem::path& out, const std::vector<std::filesystem::path>& inputs);

// Copies a file's bytes through a temporary file beside the target.
Status copy_file_atomic(const std::filesystem::path& from, const std::filesystem::path& to);

// cursor/cursor.txt: "rate = MS" (1-60000, default 100) and "hotspot = X,Y"
// (0-255 each, default 0,0); '#' starts a comment. A missing file gives the
// defaults; a bad line fails naming the file and the line.
struct CursorSettings {
    long rate_ms = 100, hot_x = 0, hot_y = 0;
};
Result<CursorSettings> read_cursor_settings(const std::filesystem::path& file);

}  // namespace q::tool
