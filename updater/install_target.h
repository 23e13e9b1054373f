// Where an entry lands: its target file below the install directory, found
// case-insensitively like every game file, and the refusal of anything that
// would reach outside that directory.
#pragma once
#include <string>

namespace q {

enum class TargetState {
    Missing,  // no such file: the entry is passed over
    File,     // an existing regular file inside the install directory
    Refused,  // the path leads outside the install directory, or not to a file
};

struct Target {
    TargetState state = TargetState::Missing;
    std::string path;    // resolved, with symbolic links followed (File)
    std::string backup;  // its backup name (File)
    std::string reason;  // why it was refused (Refused)
};

// `install_dir` must be the canonical install directory (symbolic links resolved);
// `native_relative` a path checked by parse_entry_path.
Target locate_target(const std::string& install_dir, const std::string& native_relative);

// True when `path` (canonical) is `dir` (canonical) or lies below it.
bool path_is_inside(const std::string& path, const std::string& dir);

}  // namespace q
