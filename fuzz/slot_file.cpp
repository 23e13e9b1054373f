// Fuzz target: any bytes as a slot file: the load check, the whole-file parse
// (qtool save) and the restore's reader of the state block.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/save/slot_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= 4) (void)q::check_slot(data[3], size);
    (void)q::parse_slot_file(data, size);
    auto state = std::make_unique<q::SlotState>();
    (void)q::read_slot_state(data, size, *state);
    return 0;
}
