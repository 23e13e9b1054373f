// The resources' part of the headless state dump: the game's directories and
// the configuration read from its data file.
#pragma once
#include <nlohmann/json_fwd.hpp>

namespace q {

struct ResourceState;

// Sets j["directories"] and j["configuration"].
void dump_resources_state(const ResourceState& res, nlohmann::json& j);

}  // namespace q
