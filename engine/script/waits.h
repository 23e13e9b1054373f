// Waits of a script context (click wait, timed waits A and B, the click-position
// wait) and the mouse as scripts see it (sampling and tracking).
#pragma once
#include <array>
#include <cstdint>

#include "engine/script/flow_state.h"

namespace q {

struct Engine;

constexpr int kWaitA = 0;  // 0x08 / 0x09: measured from its own start
constexpr int kWaitB = 1;  // 0x39 / 0x3A: measured from the context's timer start

// Timed wait A: N ms from the tick time.
void start_wait_a(Engine& eng, int ctx, uint32_t ms, bool click_proof);
// Timed wait B: until tick time - timer start exceeds N.
void start_wait_b(Engine& eng, int ctx, uint32_t ms, bool click_proof);

// What a click does to a context's waits: its click wait and the timed waits
// that are not click-proof end. The main context gets it from the advance
// operation when no page waits; the secondary context from a left press.
void end_click_waits(Engine& eng, int ctx);

// Starts the click-position wait with its three result variables.
void start_click_position_wait(Engine& eng, int ctx, uint16_t x_var, uint16_t y_var, uint16_t button_var);

// A mouse button went down or up over the window at (x, y): serves the
// click-position waits and mouse tracking of the main context and, while it
// runs, of the secondary context.
void mouse_results_on_press(Engine& eng, MouseButton button, int32_t x, int32_t y);
void mouse_results_on_release(Engine& eng, MouseButton button, int32_t x, int32_t y);

// Samples the cursor and buttons into three variables (not written through):
// the position and buttons while the window is in the foreground (and, for the
// main context, the secondary context is not running) and the cursor lies
// strictly inside the screen; otherwise -1, -1, 0.
void sample_mouse(Engine& eng, int ctx, uint16_t x_var, uint16_t y_var, uint16_t button_var);

// Mouse tracking with nine variables (see TrackingVar); samples the first three.
void start_mouse_tracking(Engine& eng, int ctx, const std::array<uint16_t, 9>& vars);
// Stops tracking; x and y variables -1, button and kind variables 0, written through.
void stop_mouse_tracking(Engine& eng, int ctx);
// After a scenario change: the tracked current x and y become -1, the buttons 0.
void reset_tracked_pointer(Engine& eng, int ctx);

}  // namespace q
