// Scenario flow: scenario calls, returns and jumps, the load screen and the end.
#include "engine/script/command_groups.h"
#include "engine/script/control_flow.h"
#include "engine/script/handler_helpers.h"
#include "engine/script/operands.h"
#include "engine/engine.h"

namespace q {
namespace {

// Handlers for control flow between scenarios, run in whichever context, main or secondary, is
// executing. Call, return and jump act on that running context, so a secondary screen can move
// through scenarios of its own, while the load screen command starts the secondary context. An end
// command closes the secondary context alone, or the whole game when the main context reaches it.
void end_command(Engine& eng) {
    eng.game.present_bit = true;
    if (running_context(eng) == kSecondaryContext) end_secondary_context(eng);
    else end_of_game(eng);
}

void call_scenario_command(Engine& eng) {
    uint16_t scenario = read_word(eng);
    // Tested after the operand is read, so a context stopped by then never acts on the number.
    if (!stopped(eng)) call_scenario(eng, running_context(eng), scenario);
    toggle_present(eng);
}

void return_scenario_command(Engine& eng) {
    return_from_scenario(eng, running_context(eng));
    toggle_present(eng);
}

void jump_scenario_command(Engine& eng) {
    uint16_t scenario = read_word(eng);
    if (!stopped(eng)) jump_to_scenario(eng, running_context(eng), scenario);
    toggle_present(eng);
}

void start_load_screen(Engine& eng) {
    start_secondary_context(eng, load_screen_scenario(eng));
    toggle_present(eng);
}

}  // namespace

void register_scenario_commands(OpcodeTable& table) {
    auto& h = table.handlers;
    h[0x05] = end_command;
    h[0xFFFF] = end_command;
    h[0x33] = call_scenario_command;
    h[0x34] = return_scenario_command;
    h[0x35] = jump_scenario_command;
    h[0xC2] = start_load_screen;
}

}  // namespace q
