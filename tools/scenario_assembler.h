// The scenario assembler: scenario source (docs/scenario_language.md) to the
// bytes of a SEEN%04d.TXT file.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "engine/text/text_key.h"

namespace q {
class Cp932Codec;
}

namespace q::tool {

struct AsmOptions {
    uint8_t text_key = kDefaultTextKey;
};

struct AsmResult {
    std::vector<uint8_t> bytes;       // the whole file, the two header bytes first
    std::vector<std::string> errors;  // "file:line:column: message"; empty on success
    std::map<std::string, uint32_t> labels;  // each label's offset in the file
};

AsmResult assemble_scenario(std::string_view source, const std::string& file_name, const AsmOptions& options);

// Assembles one statement (a command or a bytes line) whose labels are already
// known, as the disassembler does to check what it prints: its bytes, or the
// problem (with its column, as source_error says it, when it lies in the line).
// Its strings are converted with the caller's codec.
Result<std::vector<uint8_t>> assemble_statement(std::string_view line, const std::map<std::string, uint32_t>& labels,
                                                const AsmOptions& options, Cp932Codec& codec);

}  // namespace q::tool
