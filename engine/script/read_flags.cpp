/*
 * Keeps the read flags of one scenario in memory and writes each newly set flag through to the
 * system save. Loading comes first, because it sizes the buffer that the test and the marking
 * check their byte index against.
 */
#include "engine/script/read_flags.h"

#include "engine/resources/system_save.h"
#include "engine/resources/resource_state.h"
#include "engine/script/script_state.h"

namespace q {
namespace {

// Scenarios from here up have no row in the table: their flags start at zero and last only until
// the next load.
constexpr uint32_t kTableScenarios = 10000;

// With r = 32, scenario 3 starts 96 bytes after kReadFlagOffset.
uint32_t table_offset(uint32_t r, uint16_t scenario) { return kReadFlagOffset + r * uint32_t(scenario); }

}  // namespace

void load_read_flags(ScriptState& script, const ResourceState& res, uint16_t scenario) {
    ReadFlagState& rf = script.flow.read_flags;
    uint32_t r = res.config.text.read_flag_bytes;
    if (rf.bits.size() != r) rf.bits.assign(r, 0);
    if (r == 0) return;
    if (scenario >= kTableScenarios) {
        std::fill(rf.bits.begin(), rf.bits.end(), uint8_t(0));
        return;
    }
    read_system_save_bytes(res, table_offset(r, scenario), rf.bits.data(), r);
}

bool message_read(const ScriptState& script, uint16_t m) {
    const ReadFlagState& rf = script.flow.read_flags;
    // Message 19 is byte 2, bit 3.
    size_t byte = m / 8u;
    return byte < rf.bits.size() && (rf.bits[byte] >> (m % 8u) & 1u);
}

void mark_message_read(ScriptState& script, ResourceState& res, uint16_t m) {
    ReadFlagState& rf = script.flow.read_flags;
    size_t byte = m / 8u;
    if (byte >= rf.bits.size()) return;
    uint8_t bit = uint8_t(1u << (m % 8u));
    if (rf.bits[byte] & bit) {
        rf.already_read = true;
        return;
    }
    rf.bits[byte] |= bit;
    // This must still be the scenario the buffer was loaded for, or the byte lands in another row.
    uint16_t scenario = script.contexts[kMainContext].scenario;
    if (scenario >= kTableScenarios) return;
    uint32_t r = res.config.text.read_flag_bytes;
    write_system_save_bytes(res, table_offset(r, scenario) + uint32_t(byte), &rf.bits[byte], 1);
}

}  // namespace q
