// The graphics part of the headless state dump.
#pragma once
#include <nlohmann/json.hpp>

namespace q {

struct Engine;

// Adds "layers" (every layer in use or showing a slot: its canvas, view, screen
// window, transition with its start time, and both slots), "snapshot_valid" and
// "system_layer_active".
void dump_graphics_state(const Engine& eng, nlohmann::json& out);

}  // namespace q
