/*
 * Reads a whole file into the one buffer kept in the resource state, with file_length telling how
 * much of it is valid.
 */
#include "engine/resources/file_buffer.h"

#include <cstdio>
#include <vector>

#include "common/game_path.h"
#include "engine/resources/resource_state.h"

namespace q {
namespace {

// The file's size, or -1 when it cannot be measured.
long file_size(FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    long size = std::ftell(f);
    if (std::fseek(f, 0, SEEK_SET) != 0) return -1;
    return size;
}

}  // namespace

bool read_into_file_buffer(ResourceState& res, const std::string& native_path) {
    res.file_length = 0;
    FILE* f = open_game_file(native_path);
    if (!f) return false;
    long size = file_size(f);
    bool ok = size >= 0 && uint64_t(size) <= UINT32_MAX;
    // Swapping in a new vector avoids copying the old bytes, as resize could. The buffer never
    // shrinks here, so after a smaller file its tail still holds older data.
    if (ok && size_t(size) > res.file_buffer.size()) std::vector<uint8_t>(size_t(size)).swap(res.file_buffer);
    if (ok && size > 0) ok = std::fread(res.file_buffer.data(), 1, size_t(size), f) == size_t(size);
    std::fclose(f);
    res.file_length = ok ? uint32_t(size) : 0;
    return ok;
}

}  // namespace q
