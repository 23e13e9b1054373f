/*
 * Moves contexts between script positions and scenarios, and starts and ends the secondary
 * context. Return places sit in fixed arrays inside the context, most recent first, so pushes and
 * pops shift the whole array. The scenario loader is given only a context index, so the scenario
 * number is stored in the context before each load. Calls, returns and jumps reset the tracked
 * pointer last, once scenario and position are both in place.
 */
#include "engine/script/control_flow.h"

#include <algorithm>

#include "engine/graphics/layer_ops.h"
#include "engine/script/scenario_loader.h"
#include "engine/script/waits.h"
#include "engine/session/close_request.h"
#include "engine/engine.h"
#include "engine/text/message_render.h"
#include "engine/graphics/frame_compose.h"
#include "engine/script/menu_refresh.h"
#include "engine/script/save_flow.h"
#include "engine/text/save_load_items.h"

namespace q {

void push_call(ScriptContext& c, uint32_t return_position) {
    // Source and destination overlap with the destination one higher, so the copy has to run from
    // the end; a forward copy would overwrite entries before they were moved. Pushing X on A, B, C
    // gives X, A, B, and the oldest entry drops out.
    std::copy_backward(c.call_stack.begin(), c.call_stack.end() - 1, c.call_stack.end());
    c.call_stack[0] = return_position;
}

uint32_t pop_call(ScriptContext& c) {
    uint32_t top = c.call_stack[0];
    std::copy(c.call_stack.begin() + 1, c.call_stack.end(), c.call_stack.begin());
    // Zero fills the freed place, so popping an empty stack yields position 0 and leaves the stack
    // empty.
    c.call_stack.back() = 0;
    return top;
}

void push_scenario(ScriptContext& c, uint16_t scenario, uint32_t position) {
    std::copy_backward(c.scenario_stack.begin(), c.scenario_stack.end() - 1, c.scenario_stack.end());
    c.scenario_stack[0] = ScenarioReturn{scenario, position};
}

ScenarioReturn pop_scenario(ScriptContext& c) {
    ScenarioReturn top = c.scenario_stack[0];
    std::copy(c.scenario_stack.begin() + 1, c.scenario_stack.end(), c.scenario_stack.begin());
    // An empty stack therefore pops a default ScenarioReturn, which the caller cannot tell from a
    // stored one by any flag.
    c.scenario_stack.back() = ScenarioReturn{};
    return top;
}

void call_scenario(Engine& eng, int ctx, uint16_t scenario) {
    ScriptContext& c = eng.script.contexts[size_t(ctx)];
    // The push has to come before the next two lines, which overwrite the very scenario and
    // position that return_from_scenario needs.
    push_scenario(c, c.scenario, c.position);
    c.scenario = scenario;
    c.position = kScenarioStart;
    load_scenario_until_done(eng, ctx);
    reset_tracked_pointer(eng, ctx);
}

void return_from_scenario(Engine& eng, int ctx) {
    ScriptContext& c = eng.script.contexts[size_t(ctx)];
    ScenarioReturn back = pop_scenario(c);
    c.scenario = back.scenario;
    load_scenario_until_done(eng, ctx);
    c.position = back.position;
    reset_tracked_pointer(eng, ctx);
}

void jump_to_scenario(Engine& eng, int ctx, uint16_t scenario) {
    ScriptContext& c = eng.script.contexts[size_t(ctx)];
    c.scenario = scenario;
    load_scenario_until_done(eng, ctx);
    c.position = kScenarioStart;
    reset_tracked_pointer(eng, ctx);
}

void start_secondary_context(Engine& eng, uint16_t scenario) {
    // Leaving here keeps secondary_start_request set, because the flag is cleared only further
    // down, after a real start.
    if (secondary_running(eng.script)) return;
    ScriptContext& c = eng.script.contexts[kSecondaryContext];
    c.scenario = scenario;
    load_scenario_until_done(eng, kSecondaryContext);
    c.position = kScenarioStart;
    c.active = true;
    eng.game.secondary_start_request = false;
    eng.script.contexts[kSecondaryContext].active = true;
    refresh_title_item(eng);
    refresh_save_load_items(eng);
}

// The layout block holds the save-screen scenario at its offset 1 and the
// load-screen scenario at offset 3 (words 0 and 1 of GameConfig::layout).
uint16_t load_screen_scenario(const Engine& eng) { return eng.res.config.layout[1]; }
uint16_t save_screen_scenario(const Engine& eng) { return eng.res.config.layout[0]; }

// The flag is not cleared here: a request that arrives while the secondary context runs stays
// pending and is served by a later call, once that context has ended.
void serve_secondary_start_request(Engine& eng) {
    if (eng.game.secondary_start_request) start_secondary_context(eng, load_screen_scenario(eng));
}

void end_secondary_context(Engine& eng) {
    if (!secondary_running(eng.script)) return;  // already ended: nothing to clear again
    eng.script.contexts[kSecondaryContext].active = false;
    eng.script.contexts[kSecondaryContext].active = false;
    request_full_redraw(eng.gfx);
    eng.game.forced_redraw = true;
    // The choice menu belongs to the main context and can still be open when the secondary one
    // ends, so it has to be drawn again too.
    if (eng.script.flow.choice.open) request_choice_redraw(eng.text.choice_screen);
    clear_layers(eng.gfx, kFirstOverlayLayer, kSystemLayer - 1);  // as command 0x5C
    forget_saved_window(eng.text.render);
    // A true result means the save flow has taken over the ending, and the two menu item refreshes
    // below are skipped.
    if (end_secondary_for_save(eng)) return;
    refresh_title_item(eng);
    refresh_save_load_items(eng);
}

void end_of_game(Engine& eng) {
    halt_and_close(eng.session);
}

}  // namespace q
