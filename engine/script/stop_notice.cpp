/*
 * Finds a stopped context that the player has not heard of and words the message for it.
 * take_stop_notice gives the index, which stop_notice_text then expects.
 */
#include "engine/script/stop_notice.h"

#include <mutex>

#include "common/sjis.h"
#include "engine/resources/paths.h"
#include "engine/script/script_state.h"
#include "engine/script/scenario_loader.h"

namespace q {

int take_stop_notice(ScriptState& script) {
    for (size_t i = 0; i < script.contexts.size(); ++i) {
        ScriptContext& c = script.contexts[i];
        if (c.stopped && !c.stop_told) {
            // Marked when handed out, not when shown. If both contexts have stopped, the main one
            // comes first and the secondary on the next call.
            c.stop_told = true;
            return int(i);
        }
    }
    return -1;
}

std::string stop_notice_text(const ScriptState& script, const Paths& paths, int ctx) {
    // The mask keeps the index within the two contexts, but -1 from take_stop_notice means there
    // is nothing to tell and should not be passed.
    const ScriptContext& c = script.contexts[size_t(ctx & 1)];
    return "シナリオファイルが壊れているため、続けられません。\n\n" + scenario_path(paths, c.scenario) + ": the " +
           (ctx == kMainContext ? "main" : "secondary") + " script stopped at position " +
           std::to_string(c.stop_position) + ": " + (c.stop_reason ? c.stop_reason : "bad data");
}

}  // namespace q
