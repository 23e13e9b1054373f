// The graphics part of the headless state dump.
#pragma once
#include <nlohmann/json_fwd.hpp>

namespace q {

struct GraphicsState;

// Adds "layers" (every layer in use or showing a slot: its canvas, view, screen
// window, transition with its start time, both slots, its running or pending
// motions, its 3D placement and its frame animation), "snow" (the set, each
// system's particles and how many are visible), "snapshot_valid" and
// "system_layer_active".
void dump_graphics_state(const GraphicsState& g, nlohmann::json& out);

}  // namespace q
