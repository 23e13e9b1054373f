// The engine's own settings files beside each other in $XDG_CONFIG_HOME/quelon34/
// (else ~/.config/quelon34/): their place, their "NAME = VALUE" lines (# starts
// a comment), reading one with a bound on its size and writing one through a
// temporary file renamed into place.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace q {

// The file's path; empty when neither XDG_CONFIG_HOME nor HOME is set.
std::string settings_file_path(std::string_view file_name);

// Hands each setting of `text` to `pair`; the first problem, as "NAME:LINE: ...",
// ends the reading (`name` names the file).
Status parse_setting_lines(std::string_view text, const std::string& name,
                           const std::function<Status(std::string_view key, std::string_view value)>& pair);

// The file's text; none when it is missing (silently), cannot be read or is
// longer than `longest` bytes (said on stderr, `what` naming the settings).
std::optional<std::string> read_settings_text(const std::string& path, size_t longest, std::string_view what);

// Writes `text` to the file (its folder made when missing).
Status write_settings_file(const std::string& path, const std::string& text, std::string_view what);

}  // namespace q
