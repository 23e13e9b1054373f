/*
 * Loads a whole game file into the buffer kept in ResourceState, so a successful read replaces the
 * previous file's bytes.
 */
#include "engine/resources/file_buffer.h"

#include "common/game_path.h"
#include "engine/resources/resource_state.h"

namespace q {

Status read_into_file_buffer(ResourceState& res, const std::string& native_path) {
    return read_game_file_grow_only(native_path, res.file_buffer, res.file_length);
}

}  // namespace q
