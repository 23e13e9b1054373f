// The message window's part of the headless state dump: the page on screen
// with its cells, the backlog, skip and auto modes and the held-input flags.
#pragma once
#include <nlohmann/json_fwd.hpp>

namespace q {

struct Engine;

// Adds the keys "message", "backlog", "skip", "auto" and "input".
void dump_text_state(const Engine& eng, nlohmann::json& j);

}  // namespace q
