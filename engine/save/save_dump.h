// The save subsystem's part of the headless state dump.
#pragma once
#include <nlohmann/json_fwd.hpp>

namespace q {

struct Engine;

// Sets j["save"]: capture_ready, load_pending, restored, title_pending,
// title_reveal, closing, the slot files in the save folder (slot, file, size,
// date) and the requests posted to the sound channels.
void dump_save_state(const Engine& eng, nlohmann::json& j);

}  // namespace q
