// Resource state: paths, the configuration and the shared file read buffer.
#pragma once
#include <cstdint>
#include <vector>

#include "common/registry_store.h"
#include "engine/resources/game_config.h"
#include "engine/resources/paths.h"
#include "engine/resources/system_save.h"

namespace q {

struct ResourceState {
    Paths paths;
    GameConfig config;
    RegistryStore registry;
    std::vector<uint8_t> file_buffer;  // grow-only file read buffer
    uint32_t file_length = 0;          // bytes of the last file read into it
    SystemSaveState system_save;       // settings and the persistent mirror (system_save.h)
};

}  // namespace q
