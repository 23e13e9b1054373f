// Random bytes as a scenario file through the disassembler: whatever listing it
// prints must assemble back to exactly the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/scenario_assembler.h"
#include "tools/scenario_disassembler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    q::Result<std::string> listing = q::tool::disassemble_scenario(bytes, {});
    if (!listing) return 0;
    q::tool::AsmResult again = q::tool::assemble_scenario(*listing, "fuzz.qs", {});
    if (!again.errors.empty() || again.bytes != bytes) __builtin_trap();
    return 0;
}
