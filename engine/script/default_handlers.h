// The handlers every opcode has before its command is built: the default handler
// of opcodes without a command, and the handler that consumes a catalogue
// command's operands and applies its present-bit rule.
#pragma once

namespace q {

struct Engine;
struct CommandInfo;

// Opcodes without a command: toggles the present bit; only the two opcode bytes
// are consumed.
void default_handler(Engine& eng);

// Catalogue commands whose behaviour is not built: reads exactly the command's
// operands (stopping the context when they run past the end of the script) and
// applies the command's present-bit rule.
void consume_operands_handler(Engine& eng);

// Applies a command's present-bit rule (SetWhenChanged leaves the bit alone).
void apply_present_rule(Engine& eng, const CommandInfo& cmd);

}  // namespace q
