// Placeholder until the VM lands; the owner replaces this file.
#include "engine/script/vm.h"

#include "engine/shell/engine.h"

namespace q {

void fetch_and_dispatch(Engine& eng, int ctx) {
    ScriptContext& c = eng.script.contexts[size_t(ctx)];
    if (c.stopped || c.position + 2 > c.length) {
        c.stopped = 1;
        return;
    }
    c.previous_opcode = c.opcode;
    c.opcode = uint16_t((c.buffer[c.position] << 8) | c.buffer[c.position + 1]);
    c.position += 2;
    eng.script.selector = uint32_t(ctx);
    eng.opcodes.handlers[c.opcode](eng);
}

}  // namespace q
