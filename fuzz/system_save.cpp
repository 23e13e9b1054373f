// The settings block of the system save: whatever a file holds is read into the
// settings and the name table, and written back out it reads as the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/resources/system_save.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<q::Engine> eng = std::make_unique<q::Engine>();
    // The block as a file of any length would give it: short files are padded.
    std::vector<uint8_t> block(q::kSaveSettingsBytes, 0);
    std::memcpy(block.data(), data, std::min(size, block.size()));
    q::decode_settings_block(eng->res, block.data(), true);
    std::vector<uint8_t> first(q::kSaveSettingsBytes), second(q::kSaveSettingsBytes);
    q::encode_settings_block(eng->res, eng->res.system_save.window_x, eng->res.system_save.window_y, first.data());
    q::decode_settings_block(eng->res, first.data(), true);
    q::encode_settings_block(eng->res, eng->res.system_save.window_x, eng->res.system_save.window_y, second.data());
    if (first != second) std::abort();
    return 0;
}
