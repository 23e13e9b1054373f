/*
 * Runs one command: takes a two-byte opcode, steps past it, selects the context and calls the
 * handler, which therefore starts with position just after the opcode.
 */
#include "engine/script/vm.h"

#include "engine/script/operands.h"
#include "engine/engine.h"

namespace q {

void fetch_and_dispatch(Engine& eng, int ctx) {
    ScriptContext& c = eng.script.contexts[size_t(ctx & 1)];
    if (c.stopped) return;
    uint32_t end = script_end(c);
    // Tested in this order because end - position is unsigned and would wrap if position were past
    // end.
    if (c.position > end || end - c.position < 2) {
        stop_context(eng, ctx, "no command at the position: it has left the script");
        return;
    }
    c.previous_opcode = c.opcode;
    c.opcode = uint16_t((c.buffer[c.position] << 8) | c.buffer[c.position + 1]);
    c.position += 2;
    eng.script.selector = uint32_t(ctx & 1);
    eng.opcodes.handlers[c.opcode](eng);
}

}  // namespace q
