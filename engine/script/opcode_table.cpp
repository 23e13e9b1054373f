/*
 * Builds the opcode dispatch table in layers where a later write replaces an earlier one: a
 * fallback for every opcode, then a generic handler for each catalogued command, then the handlers
 * the command groups register.
 */
#include "engine/script/opcode_table.h"

#include "engine/script/catalogue.h"
#include "engine/script/command_groups.h"
#include "engine/script/default_handlers.h"

namespace q {

void fill_opcode_table(OpcodeTable& table) {
    table.handlers.fill(default_handler);
    // A catalogued command that no group registers keeps this one.
    for (const CommandInfo& cmd : kCatalogue) table.handlers[cmd.opcode] = consume_operands_handler;
    register_scenario_commands(table);
    register_variable_commands(table);
    register_flow_commands(table);
    register_system_commands(table);
    register_disc_commands(table);
    register_graphics_commands(table);
    register_text_commands(table);
    register_save_commands(table);
    register_movie_commands(table);
    register_sound_commands(table);
    register_field_commands(table);
    // The second code of the end command runs whatever the end command runs.
    table.handlers[0xFFFF] = table.handlers[0x0005];
}

}  // namespace q
