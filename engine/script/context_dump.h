// The script's contexts and variables in the headless state dump, and the game
// thread's own counters.
#pragma once
#include <nlohmann/json_fwd.hpp>

namespace q {

struct GameThreadState;
struct ScriptState;

// Sets j["contexts"] (scenario, position, active, stopped of each context) and
// j["variables"] (the non-zero ones, by number).
void dump_contexts(const ScriptState& script, nlohmann::json& j);

// Sets "last_present_ms", "presents" and "quit".
void dump_game_thread_state(const GameThreadState& game, nlohmann::json& j);

}  // namespace q
