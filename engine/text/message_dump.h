// The message window's part of the headless state dump: the page on screen
// with its cells, the backlog, and the skip and auto modes it follows. (The
// held-input flags are the shell's: engine/shell/input_dump.h.)
#pragma once
#include <nlohmann/json_fwd.hpp>

namespace q {

struct SessionState;
struct TextState;
struct UserSettings;

// Adds the keys "message", "backlog", "skip" and "auto".
void dump_text_state(const TextState& t, const SessionState& session, const UserSettings& u, nlohmann::json& j);

}  // namespace q
