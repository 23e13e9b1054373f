// The shared file read buffer: grow-only. A file larger than the buffer replaces
// it by one of exactly the file's size; a smaller file reuses it.
#pragma once
#include <string>

namespace q {

struct ResourceState;

// Reads a whole game file (case-insensitive lookup) into res.file_buffer and
// sets res.file_length. False when it cannot be opened or read.
bool read_into_file_buffer(ResourceState& res, const std::string& native_path);

}  // namespace q
