// A readable listing of an update package: the header fields, the picture's
// format and every entry with its size.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace q::tool {

// Lists the package held in `file` (a whole update.exe) into `out` (UTF-8). False
// with `error` naming the field when the package is damaged; `out` then holds the
// listing up to that field.
bool dump_package(const std::vector<uint8_t>& file, const std::string& name, std::string& out, std::string& error);

}  // namespace q::tool
