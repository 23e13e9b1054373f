/*
 * Supplies the fallback behaviour of opcodes. The consuming handler looks up the current context's
 * opcode in the catalogue, steps over its operands so that the next command is read from the right
 * place, and then applies the present-bit rule.
 */
#include "engine/script/default_handlers.h"

#include "common/byte_reader.h"
#include "engine/script/catalogue.h"
#include "engine/script/operands.h"
#include "engine/engine.h"

namespace q {

void default_handler(Engine& eng) { eng.game.present_bit = !eng.game.present_bit; }

void apply_present_rule(Engine& eng, const CommandInfo& cmd) {
    switch (cmd.present) {
        case PresentRule::Set: eng.game.present_bit = true; break;
        case PresentRule::Toggle: default_handler(eng); break;
        case PresentRule::SetWhenChanged: break;
    }
}

void consume_operands_handler(Engine& eng) {
    ScriptContext& c = current_context(eng);
    const CommandInfo* cmd = find_command(c.opcode);
    if (!cmd) {
        default_handler(eng);
        return;
    }
    if (!c.stopped) {
        // The reader is bounded by the script's end, and the position moves only if all operands
        // fit; otherwise it stays put and the context is stopped. The present-bit rule runs in
        // either case.
        size_t end = script_end(c);
        ByteReader in(c.buffer.data(), end, c.position);
        if (skip_operands(*cmd, in, eng.script.text_key))
            c.position = uint32_t(in.pos());
        else
            stop_context(eng, int(eng.script.selector & 1u), "an operand runs past the end of the script");
    }
    apply_present_rule(eng, *cmd);
}

}  // namespace q
