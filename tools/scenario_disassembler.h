// The scenario disassembler: the bytes of a scenario file to source that the
// assembler turns back into the identical bytes. Jump and call targets that are
// the start of a command get labels (L_ and the offset in hexadecimal); a
// command the source cannot express exactly is written as a bytes line.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"
#include "engine/text/text_key.h"

namespace q::tool {

struct DisasmOptions {
    uint8_t text_key = kDefaultTextKey;
    bool offsets = false;  // a comment with each command's offset
};

// The source, or an error when the file is too short to be a scenario.
Result<std::string> disassemble_scenario(const std::vector<uint8_t>& bytes, const DisasmOptions& options);

}  // namespace q::tool
