// A readable listing of an update package: the header fields, the picture's
// format and every entry with its size.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"

namespace q::tool {

// Lists the package held in `file` (a whole update.exe) into `out` (UTF-8). An
// error naming the field when the package is damaged; `out` then holds the
// listing up to that field.
Status dump_package(const std::vector<uint8_t>& file, const std::string& name, std::string& out);

}  // namespace q::tool
