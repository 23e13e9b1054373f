// Where the game is: the disc-0 base directory and the install root above it.
#pragma once
#include <string>
#include <string_view>

namespace q {

// A native directory made absolute, with '/' separators (backslashes are taken
// for separators too) and exactly one trailing '/'. Empty stays empty.
std::string native_directory(std::string_view dir);

// The parent of a directory ending in '/', itself ending in '/'. The root is its
// own parent.
std::string parent_directory(const std::string& dir);

// The base directory at start-up: `game_dir` (--game) when given, else the
// program's directory `exe_dir` when it holds QUELON34.DAT (in any letter
// case), else the bundled demo's disc-0 folder `demo_dir`.
std::string choose_base_directory(std::string_view game_dir, std::string_view exe_dir, std::string_view demo_dir);

}  // namespace q
