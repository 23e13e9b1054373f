// The session's part of the headless state dump: the menu bar's items and
// whether the game was halted.
#pragma once
#include <nlohmann/json_fwd.hpp>

namespace q {

struct SessionState;

// Sets j["menu"] and j["halt"].
void dump_session_state(const SessionState& session, nlohmann::json& j);

}  // namespace q
