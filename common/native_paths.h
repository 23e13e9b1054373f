// Native path arithmetic that asks the system: the running program's file and
// absolute forms of paths. Plain string work on game names is in game_path.h.
#pragma once
#include <string>
#include <string_view>

namespace q {

// The running program's file (from the system, else argv[0] made absolute).
std::string running_program_file(const char* argv0);

// The folder part of a path ("" when it has none).
std::string folder_part(const std::string& native_path);

// The path made absolute against the current folder and lexically normal
// ("a/./b/../c" -> "a/c"); the path as given when the current folder is unknown.
std::string absolute_normal_path(std::string_view native_path);

// The path lexically normal, without asking the system.
std::string normal_path(std::string_view native_path);

}  // namespace q
