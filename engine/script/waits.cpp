/*
 * Starts and ends the waits of a script context and turns mouse input into script variables. A
 * click-position wait is armed first, takes its button from the first press and ends on the
 * release of that same button, when its three variables are written. Tracking runs beside it and
 * keeps its press state in the script's own variables, so what the script writes there steers it.
 * Press, release and stop results are written through, while pointer samples and resets go to
 * memory only.
 */
#include "engine/script/waits.h"

#include "engine/script/variables.h"
#include "engine/engine.h"

namespace q {
namespace {

// Any nonzero ctx selects entry 1, so no value reaches past the second context.
ScriptContext& context(Engine& eng, int ctx) { return eng.script.contexts[ctx ? 1 : 0]; }
ContextFlow& flow(Engine& eng, int ctx) { return eng.script.flow.contexts[ctx ? 1 : 0]; }

// The contexts whose waits and tracking see the mouse: the main one, and the
// secondary one while it runs.
int mouse_context_count(const Engine& eng) { return secondary_running(eng.script) ? 2 : 1; }

void press_for(Engine& eng, int ctx, MouseButton button, int32_t x, int32_t y) {
    ContextFlow& f = flow(eng, ctx);
    // click_state keeps the first button pressed, so a second one pressed during the wait changes
    // nothing.
    if (context(eng, ctx).click_position_wait && f.click_state == 0) {
        f.click_state = button;
        if (ctx == kSecondaryContext) {
            f.press_x = x;
            f.press_y = y;
        }
    }
    // The press-kind variable is the latch: while it is not 0, further presses are dropped.
    // release_for leaves it set, so the next press is recorded only once it reads 0 again.
    if (context(eng, ctx).tracking && get_var(eng.script, f.tracking_vars[kTrackPressKind]) == 0) {
        set_var_through(eng.script, eng.res, f.tracking_vars[kTrackPressX], x);
        set_var_through(eng.script, eng.res, f.tracking_vars[kTrackPressY], y);
        set_var_through(eng.script, eng.res, f.tracking_vars[kTrackPressKind], button);
    }
}

void release_for(Engine& eng, int ctx, MouseButton button, int32_t x, int32_t y) {
    ScriptContext& c = context(eng, ctx);
    ContextFlow& f = flow(eng, ctx);
    if (c.click_position_wait && f.click_state == button) {
        c.click_position_wait = false;
        bool main = ctx == kMainContext;
        // The main context reports where the button came up, the secondary one where it went down:
        // pressed at (10, 20) and released at (30, 40), main gets 30, 40 and secondary 10, 20.
        set_var_through(eng.script, eng.res, f.click_vars[0], main ? x : f.press_x);
        set_var_through(eng.script, eng.res, f.click_vars[1], main ? y : f.press_y);
        set_var_through(eng.script, eng.res, f.click_vars[2], f.click_state);
    }
    if (c.tracking && get_var(eng.script, f.tracking_vars[kTrackPressKind]) == button) {
        set_var_through(eng.script, eng.res, f.tracking_vars[kTrackReleaseX], x);
        set_var_through(eng.script, eng.res, f.tracking_vars[kTrackReleaseY], y);
        set_var_through(eng.script, eng.res, f.tracking_vars[kTrackReleaseKind], button);
    }
}

}  // namespace

void start_wait_a(Engine& eng, int ctx, uint32_t ms, bool click_proof) {
    context(eng, ctx).waits[kWaitA] = TimedWait{true, eng.game.tick_time, ms, click_proof};
}

void start_wait_b(Engine& eng, int ctx, uint32_t ms, bool click_proof) {
    ScriptContext& c = context(eng, ctx);
    // Measured from the timer start, which cannot move while the wait holds the context.
    c.waits[kWaitB] = TimedWait{true, c.timer_start, ms, click_proof};
}

void end_click_waits(Engine& eng, int ctx) {
    ScriptContext& c = context(eng, ctx);
    c.click_wait = false;
    // A click-proof wait stays active, and the click-position wait is not touched because it ends
    // in release_for.
    for (TimedWait& w : c.waits)
        if (!w.click_proof) w.active = false;
}

void start_click_position_wait(Engine& eng, int ctx, uint16_t x_var, uint16_t y_var, uint16_t button_var) {
    ContextFlow& f = flow(eng, ctx);
    f.click_vars = {x_var, y_var, button_var};
    f.click_state = 0;
    f.press_x = 0;
    f.press_y = 0;
    context(eng, ctx).click_position_wait = true;
}

void mouse_results_on_press(Engine& eng, MouseButton button, int32_t x, int32_t y) {
    for (int ctx = 0; ctx < mouse_context_count(eng); ++ctx) press_for(eng, ctx, button, x, y);
}

void mouse_results_on_release(Engine& eng, MouseButton button, int32_t x, int32_t y) {
    for (int ctx = 0; ctx < mouse_context_count(eng); ++ctx) release_for(eng, ctx, button, x, y);
}

void sample_mouse(Engine& eng, int ctx, uint16_t x_var, uint16_t y_var, uint16_t button_var) {
    int32_t x = eng.game.cursor_x, y = eng.game.cursor_y;
    // The edges count as outside, so x must be 1 to 638 and y 1 to 478.
    bool visible = eng.shell.foreground && !(ctx == kMainContext && secondary_running(eng.script)) && x > 0 &&
                   x < 639 && y > 0 && y < 479;
    if (!visible) {
        set_var(eng.script, x_var, -1);
        set_var(eng.script, y_var, -1);
        set_var(eng.script, button_var, 0);
        return;
    }
    set_var(eng.script, x_var, x);
    set_var(eng.script, y_var, y);
    // Both buttons down give 3.
    set_var(eng.script, button_var, (eng.session.lbutton_down ? 1 : 0) + (eng.session.rbutton_down ? 2 : 0));
}

void start_mouse_tracking(Engine& eng, int ctx, const std::array<uint16_t, 9>& vars) {
    ScriptContext& c = context(eng, ctx);
    flow(eng, ctx).tracking_vars = vars;
    c.tracking_vars = {vars[kTrackX], vars[kTrackY], vars[kTrackButtons]};
    c.tracking = true;
    sample_mouse(eng, ctx, vars[kTrackX], vars[kTrackY], vars[kTrackButtons]);
}

void stop_mouse_tracking(Engine& eng, int ctx) {
    context(eng, ctx).tracking = false;
    const std::array<uint16_t, 9>& v = flow(eng, ctx).tracking_vars;
    // Each group of three is x, y and then a button or kind, so triple 2 covers entries 6 to 8.
    for (int triple = 0; triple < 3; ++triple) {
        set_var_through(eng.script, eng.res, v[size_t(triple * 3 + 0)], -1);
        set_var_through(eng.script, eng.res, v[size_t(triple * 3 + 1)], -1);
        set_var_through(eng.script, eng.res, v[size_t(triple * 3 + 2)], 0);
    }
}

void reset_tracked_pointer(Engine& eng, int ctx) {
    if (!context(eng, ctx).tracking) return;
    const std::array<uint16_t, 9>& v = flow(eng, ctx).tracking_vars;
    set_var(eng.script, v[kTrackX], -1);
    set_var(eng.script, v[kTrackY], -1);
    set_var(eng.script, v[kTrackButtons], 0);
}

}  // namespace q
