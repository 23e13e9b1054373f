// The script's part of the headless state dump: per context its stacks, waits,
// mouse waits and tracking; the read flags of the main context's scenario; the
// choice menu; the system save's write count.
#pragma once
#include <nlohmann/json_fwd.hpp>

namespace q {

struct ResourceState;
struct ScriptState;
struct TextState;

// Adds to the objects of j["contexts"] (created when missing) and adds the keys
// "read_flags", "choice" and "system_save".
void dump_script_state(const ScriptState& script, const TextState& text, const ResourceState& res, nlohmann::json& j);

}  // namespace q
