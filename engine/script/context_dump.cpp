/*
 * Copies script and game thread state into a caller's JSON object for the headless dump. Both
 * functions only set their own keys, so they can run in either order on the same object.
 */
#include "engine/script/context_dump.h"

#include <nlohmann/json.hpp>

#include <string>

#include "engine/script/game_thread_state.h"
#include "engine/script/script_state.h"

namespace q {

void dump_contexts(const ScriptState& script, nlohmann::json& j) {
    nlohmann::json list = nlohmann::json::array();
    for (const ScriptContext& c : script.contexts)
        list.push_back({{"scenario", c.scenario}, {"position", c.position}, {"active", c.active != 0},
                        {"stopped", c.stopped != 0}});
    j["contexts"] = std::move(list);
    nlohmann::json vars = nlohmann::json::object();
    // Zero variables are left out, so a number absent from the dump means 0; with only variable 12
    // set to 5 the object is {"12": 5}.
    for (size_t i = 0; i < script.variables.size(); ++i)
        if (script.variables[i] != 0) vars[std::to_string(i)] = script.variables[i];
    j["variables"] = std::move(vars);
}

void dump_game_thread_state(const GameThreadState& game, nlohmann::json& j) {
    j["last_present_ms"] = game.last_present_ms;
    j["presents"] = game.presents;
    j["quit"] = game.quit.load(std::memory_order_acquire);
}

}  // namespace q
