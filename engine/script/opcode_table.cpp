// Placeholder until the VM lands; the owner replaces this file.
#include "engine/script/opcode_table.h"

#include "engine/script/command_groups.h"
#include "engine/shell/engine.h"

namespace q {
namespace {
void default_handler(Engine& eng) { eng.game.present_bit ^= 1; }
}  // namespace

void fill_opcode_table(OpcodeTable& table) {
    table.handlers.fill(default_handler);
    register_scenario_commands(table);
    register_variable_commands(table);
    register_flow_commands(table);
    register_system_commands(table);
    register_disc_commands(table);
    register_graphics_commands(table);
    register_text_commands(table);
}

}  // namespace q
