// Folders for code outside common/ and platform/: a fresh temporary one, a path
// of them, and removing a tree.
#pragma once
#include <string>
#include <string_view>

#include "common/result.h"

namespace q {

// Creates a new folder "<temporary folder>/<prefix><random number>" and returns
// its path (without a trailing '/').
Result<std::string> create_temp_folder(std::string_view prefix);

// Creates the folder and any missing parents; fails with the system's reason.
Status create_folders(const std::string& native_path);

// Removes the folder and everything in it; nothing happens when it is missing.
void remove_tree(const std::string& native_path);

}  // namespace q
