/*
 * Keeps a big-endian memory mirror of the persistent variables and copies its stored part to the
 * system save.
 */
#include "engine/resources/persistent_vars.h"

#include "common/byte_reader.h"
#include "engine/resources/system_save.h"
#include "engine/resources/resource_state.h"

namespace q {

void write_through(ResourceState& res, uint32_t v, int32_t x) {
    if (v < kPersistentFirst || v > kPersistentLast) return;
    // Variable 10002 gives byte 8 of the mirror, and the same distance past kPersistentOffset in
    // the file.
    uint32_t at = (v - kPersistentFirst) * 4;
    uint8_t* bytes = res.system_save.mirror.data() + at;
    put_u32be(bytes, uint32_t(x));
    if (v > kLastStoredPersistent) return;
    write_system_save_bytes(res, kPersistentOffset + at, bytes, 4);
}

void write_persistent_block(ResourceState& res) {
    write_system_save_bytes(res, kPersistentOffset, res.system_save.mirror.data(), kStoredPersistentBytes);
}

void clear_persistent_block(ResourceState& res) {
    res.system_save.mirror.fill(0);
    write_persistent_block(res);
}

}  // namespace q
