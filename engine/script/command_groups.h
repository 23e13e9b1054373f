// Each group of commands stores its handlers into the opcode table. Called by
// fill_opcode_table after the defaults are in place; a group that is not live
// yet leaves the catalogue's operand-consuming handlers in place.
#pragma once
#include "engine/script/opcode_table.h"

namespace q {

void register_scenario_commands(OpcodeTable& table);    // scenario calls, jumps, ends
void register_variable_commands(OpcodeTable& table);    // variables and expressions
void register_flow_commands(OpcodeTable& table);        // jumps, calls, waits, choices
void register_system_commands(OpcodeTable& table);      // buffers, switches, presentation
void register_disc_commands(OpcodeTable& table);        // disc queries and switch
void register_graphics_commands(OpcodeTable& table);    // pictures, layers, transitions
void register_text_commands(OpcodeTable& table);        // message window
void register_sound_commands(OpcodeTable& table);       // effects, voices, music
void register_save_commands(OpcodeTable& table);        // save screen, slots, thumbnails
void register_movie_commands(OpcodeTable& table);       // movie start and stop
void register_field_commands(OpcodeTable& table);       // text-input fields

}  // namespace q
