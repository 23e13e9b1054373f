// An entry's relative path as the package stores it (Shift-JIS, backslashes), and
// the checks that keep the update inside the install directory.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace q {

enum class PathRefusal {
    None,
    Empty,            // names no file
    Absolute,         // starts with a separator
    DriveLetter,      // holds a ':' (drive letter or stream name)
    ParentComponent,  // holds a ".." component
};

// A short English reason for a refusal, for messages.
const char* path_refusal_reason(PathRefusal refusal);

// Splits the path at backslashes and slashes (at single-byte positions: the second
// byte of a double-byte character is never a separator), drops empty and "."
// components, and converts the rest to UTF-8. `native` gets them joined with '/'.
PathRefusal parse_entry_path(std::string_view sjis, std::string& native);

// The backup name of a target: its full path with the last three characters
// replaced by "BAK" (0/QUELON34.EXE -> 0/QUELON34.BAK). Characters are UTF-8
// code points; a path of fewer than three characters is all replaced. A target
// that ends in "BAK" itself gets ".BAK" appended instead, so that it is never
// its own backup.
std::string backup_name(std::string_view target);

}  // namespace q
