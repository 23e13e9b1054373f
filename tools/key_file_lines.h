// Writing keys into a game's key file (QUELON34.KEY): each "NAME = VALUE" line
// given replaces the file's line of that name or is added; every other line of
// the file stays as it was.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "common/result.h"

namespace q::tool {

Status write_key_lines(const std::string& path, const std::vector<std::pair<std::string, std::string>>& lines);

}  // namespace q::tool
