#include "engine/script/busy_test.h"

#include "engine/shell/engine.h"

namespace q {

// Each blocking condition is a line of its own; subsystems add theirs here.
bool context_busy(const Engine& eng, int ctx) {
    const ScriptContext& c = eng.script.contexts[size_t(ctx)];
    if (eng.game.halt) return true;
    if (!c.active || c.stopped) return true;
    if (c.waits[0].active || c.waits[1].active) return true;
    if (c.click_wait) return true;
    if (c.click_position_wait) return true;
    if (ctx == kMainContext && eng.script.flow.choice.open) return true;
    if (eng.game.movie) return true;
    return false;
}

}  // namespace q
