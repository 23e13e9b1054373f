/*
 * Adds both script contexts' stop details to the JSON dump, extending context objects already in
 * it rather than replacing them.
 */
#include "engine/script/vm_dump.h"

#include <nlohmann/json.hpp>

#include "engine/script/script_state.h"

namespace q {

void dump_vm_state(const ScriptState& script, nlohmann::json& j) {
    nlohmann::json& contexts = j["contexts"];
    if (!contexts.is_array()) contexts = nlohmann::json::array();
    while (contexts.size() < 2) contexts.push_back(nlohmann::json::object());
    for (size_t ctx = 0; ctx < 2; ++ctx) {
        const ScriptContext& c = script.contexts[ctx];
        nlohmann::json& out = contexts[ctx];
        // A context stopped without a reason text gives null here, while its stop_position is
        // still written.
        out["stop_reason"] = c.stopped && c.stop_reason ? nlohmann::json(c.stop_reason) : nlohmann::json(nullptr);
        out["stop_position"] = c.stopped ? nlohmann::json(c.stop_position) : nlohmann::json(nullptr);
    }
    j["text_key"] = script.text_key;
}

}  // namespace q
