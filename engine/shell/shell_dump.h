// The shell's part of the headless state dump: the menu bar's items.
#pragma once
#include <nlohmann/json.hpp>

namespace q {

struct ShellState;

// Sets j["menu"].
void dump_shell_state(const ShellState& shell, nlohmann::json& j);

}  // namespace q
