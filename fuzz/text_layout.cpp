// The text and name operands of a page: descrambling with every key and
// terminator, then the layout of cells with every control code (line breaks,
// colours given directly and by variable, names of the name table), into a
// page or a speaker name of any line width.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/resources/game_config.h"
#include "engine/text/page_layout.h"
#include "engine/text/text_key.h"
#include "engine/text/text_operand.h"

namespace {

struct Tables {
    std::array<q::NameRecord, q::kNameRecords> names{};
    std::vector<int32_t> variables = std::vector<int32_t>(1000);
    Tables() {
        for (int i = 0; i < q::kNameRecords; ++i) {
            // Names up to the field's length, full-width characters among them.
            size_t n = size_t(i * 3) % names[size_t(i)].current.size();
            for (size_t k = 0; k + 1 < n; k += 2) {
                names[size_t(i)].current[k] = char(0x82);
                names[size_t(i)].current[k + 1] = char(0xA0 + k % 80);
            }
            names[size_t(i)].colour = uint32_t(i) * 0x030507u;
        }
        for (size_t i = 0; i < variables.size(); ++i) variables[i] = int32_t(i * 2654435761u);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Tables tables;
    if (size < 4) return 0;
    const uint8_t key = data[0], flags = data[1], width = data[2];
    const uint8_t terminator = (flags & 1) ? q::kNameTerminator : q::kTextTerminator;
    data += 3;
    size -= 3;
    std::vector<uint8_t> operand(data, data + size);  // exactly the input: reads past it are caught
    size_t length = q::scrambled_length(operand.data(), operand.size(), key, terminator);
    if (length == 0) return 0;
    uint8_t plain[1024];
    size_t n = q::descramble_bounded(operand.data(), length, key, terminator, plain, sizeof plain);
    std::vector<q::TextCell> cells(size_t(width) * 4 + 1);
    q::CellLayout out;
    out.cells = cells.data();
    out.capacity = uint32_t(cells.size());
    out.line_cells = (flags & 2) ? 0 : 2 * (width % 64 + 1);
    out.speaker = flags & 4;
    out.name_colour = flags & 8;
    q::TextSources sources{&tables.names, tables.variables.data(), tables.variables.size()};
    q::lay_out_text(out, plain, n, sources);
    if (out.count > out.capacity) __builtin_trap();
    q::begins_with_name_code(plain, n);
    return 0;
}
