// Moving a context's position: calls and returns inside a scenario (128-entry
// call stack), scenario calls, returns and jumps (128-entry scenario stack),
// starting and ending the secondary context, and the end of the game.
#pragma once
#include <cstdint>

namespace q {

struct Engine;
struct ScriptContext;
struct ScenarioReturn;

// Entry 0 is the most recent; a push loses entry 127, a pop leaves entry 127 empty.
void push_call(ScriptContext& c, uint32_t return_position);
uint32_t pop_call(ScriptContext& c);
void push_scenario(ScriptContext& c, uint16_t scenario, uint32_t position);
ScenarioReturn pop_scenario(ScriptContext& c);

// Scenario call: pushes (current scenario, current position) and enters the
// new scenario at offset 2.
void call_scenario(Engine& eng, int ctx, uint16_t scenario);
// Scenario return: reloads the scenario of entry 0 and continues at its position.
void return_from_scenario(Engine& eng, int ctx);
// Scenario jump: enters the scenario at offset 2; the stack is untouched.
void jump_to_scenario(Engine& eng, int ctx, uint16_t scenario);

// Starts the secondary context with a scenario; nothing while it runs.
void start_secondary_context(Engine& eng, uint16_t scenario);
// The game data's load-screen scenario, and the secondary start request served
// with it by the game thread.
uint16_t load_screen_scenario(const Engine& eng);
uint16_t save_screen_scenario(const Engine& eng);
void serve_secondary_start_request(Engine& eng);
// Ends the secondary context (0x05 executed in it).
void end_secondary_context(Engine& eng);
// End of the game (0x05 executed in the main context): halt and close without confirmation.
void end_of_game(Engine& eng);

}  // namespace q
