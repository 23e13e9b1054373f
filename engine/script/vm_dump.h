// The VM's part of the headless state dump: why and where a context stopped,
// and the text key in use.
#pragma once
#include <nlohmann/json_fwd.hpp>

namespace q {

struct ScriptState;

// Adds "stop_reason" and "stop_position" to each of j["contexts"] and sets
// j["text_key"].
void dump_vm_state(const ScriptState& script, nlohmann::json& j);

}  // namespace q
