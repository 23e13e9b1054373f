// Scenario source for qtool asm: the lexer, expressions, labels and defines.
// Source that assembles gives bytes whose listing assembles to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/scenario_assembler.h"
#include "tools/scenario_disassembler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view source(reinterpret_cast<const char*>(data), size);
    q::tool::AsmResult r = q::tool::assemble_scenario(source, "fuzz.qs", {});
    if (!r.errors.empty()) {
        if (!r.bytes.empty()) std::abort();  // nothing is produced when there are errors
        return 0;
    }
    q::Result<std::string> listing = q::tool::disassemble_scenario(r.bytes, {});
    if (!listing) return 0;
    q::tool::AsmResult again = q::tool::assemble_scenario(*listing, "listing.qs", {});
    if (!again.errors.empty() || again.bytes != r.bytes) std::abort();
    return 0;
}
