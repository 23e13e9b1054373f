// The shared file read buffer: grow-only. A file larger than the buffer replaces
// it by one of exactly the file's size; a smaller file reuses it.
#pragma once
#include <string>

#include "common/result.h"

namespace q {

struct ResourceState;

// Reads a whole game file (case-insensitive lookup) into res.file_buffer and
// sets res.file_length (0 when it fails, with the file and the reason).
Status read_into_file_buffer(ResourceState& res, const std::string& native_path);

}  // namespace q
