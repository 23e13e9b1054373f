// The held-input part of the headless state dump: the mouse buttons and keys
// held, the pending key action, a window drag and the hold-to-skip timing.
#pragma once
#include <nlohmann/json_fwd.hpp>

namespace q {

struct Engine;

// Adds the key "input".
void dump_input_state(const Engine& eng, nlohmann::json& j);

}  // namespace q
