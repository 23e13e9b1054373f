#include "engine/script/game_thread.h"

#include <algorithm>

#include "engine/fields/field_requests.h"
#include "engine/graphics/frame_compose.h"
#include "engine/graphics/heavy_effects.h"
#include "engine/script/context_busy.h"
#include "engine/script/choice.h"
#include "engine/script/control_flow.h"
#include "engine/script/frame_timing.h"
#include "engine/script/operands.h"
#include "engine/script/vm.h"
#include "engine/sound/sound_engine.h"
#include "engine/engine.h"
#include "engine/script/flow_input.h"
#include "engine/session/play_modes.h"
#include "engine/save/save_phases.h"
#include "engine/script/save_flow.h"
#include "engine/text/message_render.h"
#include "engine/text/message_reveal.h"
#include "engine/text/message_switches.h"
#include "engine/text/message_wait.h"
#include "engine/text/window_drag.h"

namespace q {
namespace {

// A tick that had nothing to do waits this long before the next one, so that a
// game waiting for input does not keep a processor busy. A clock that input can
// wake (normal play) waits instead until the next thing that is due, at most
// kLongestIdleTickWaitMs; virtual time keeps the short wait, step for step.
constexpr uint32_t kIdleTickWaitMs = 2;
constexpr uint32_t kWorkWakeMs = 8;  // while commands run on: at most 125 wakes a second
constexpr uint32_t kLongestIdleTickWaitMs = 50;

// What one tick did; decides whether the yield may wait instead of spinning.
struct TickActivity {
    bool dispatched = false;
    uint8_t commands = 0;  // commands run this tick (one per context at most)
    bool waited = false;  // a running context was held by a wait, or the backlog held the main one
    bool drew = false;
    // The yield's decision, taken under the lock at the end of the tick: the
    // main thread writes the dialog, text and wait state the decision reads.
    bool movie = false;
    bool period_sleep = false;
    uint32_t sleep_ms = 0;
    uint32_t idle_budget = 0;
    uint16_t executed_opcode = 0;
};

// A tick in which a context waited starts the count again.
void count_unwaited_work(GameThreadState& g, const TickActivity& act, uint64_t loads) {
    if (act.waited || (!act.dispatched && loads == 0)) {
        g.unwaited_work = g.unwaited_commands = g.unwaited_loads = 0;
        return;
    }
    g.unwaited_commands += act.commands;
    g.unwaited_loads += loads;
    g.unwaited_work += act.commands + loads * kScenarioLoadWork;
}

void sample_cursor(Engine& eng) {
    if (eng.plat.window) eng.plat.window->cursor_pos(eng.game.cursor_x, eng.game.cursor_y);
}

void hold_to_skip_timing(Engine& eng) { hold_to_skip_step(eng.session, eng.game.tick_time); }

// While the message window is dragged it follows the cursor, read under the
// cursor lock (taken after the engine lock).
void drag_window_with_cursor(Engine& eng) {
    if (!eng.text.drag.dragging) return;
    std::lock_guard<std::recursive_mutex> lock(eng.cursor_lock);
    window_drag_step(eng.text, eng.gfx.system_image, eng.game.cursor_x, eng.game.cursor_y);
}

void expire_timed_waits(Engine& eng, ScriptContext& c) {
    for (TimedWait& w : c.waits)
        if (w.active && eng.game.tick_time - w.start > w.duration) w.active = false;
}

// Remembers the positions the save snapshot resumes from.
void note_fetch(Engine& eng, const ScriptContext& c) {
    uint16_t op;
    if (c.stopped || !peek_raw16(eng, kMainContext, 0, op)) return;
    if (op == 0x00) eng.script.last_text_position = c.position;
    else if (op == 0x01) eng.script.last_speech_position = c.position;
    else if (op == 0x10) eng.script.last_result_position = c.position;
}

void run_context(Engine& eng, int ctx, TickActivity& act) {
    ScriptContext& c = eng.script.contexts[size_t(ctx)];
    expire_timed_waits(eng, c);
    if (ctx == kMainContext && message_timers_step(eng) == Advance::ToScript) main_context_click(eng);
    if (context_busy(eng, ctx)) {
        act.waited = c.active && !c.stopped;  // a context that can no longer run waits for nothing
        return;
    }
    if (ctx == kMainContext) note_fetch(eng, c);
    uint16_t next_opcode = 0;
    if (ctx == kMainContext && peek_raw16(eng, kMainContext, 0, next_opcode)) erase_on_fetch(eng, next_opcode);
    fetch_and_dispatch(eng, ctx);
    act.dispatched = true;
    ++act.commands;
    act.executed_opcode = c.opcode;
}

// Not in the tick of 0xC0, which only posts the save request, nor of 0xC2,
// which has just started the secondary context: the requests wait for the next
// command, after this tick's frame has been presented. So the save's capture
// takes the screen the player saw when asking, and no request starts the
// secondary context over the one 0xC2 started a moment ago.
void serve_requests(Engine& eng, const TickActivity& act) {
    if (act.dispatched && (act.executed_opcode == 0xC0 || act.executed_opcode == 0xC2)) return;
    serve_save_request(eng);
    serve_secondary_start_request(eng);
    serve_title_return_request(eng);
}


bool present_due(const Engine& eng) { return time_passed(eng.game.tick_time, eng.game.next_present_time); }

bool snow_animated(const Engine& eng) { return eng.res.system_save.settings.snow_animated != 0; }

// Visible work of the present decision. The first group counts only while the
// present bit is 1 or the main context does not wait for effects.
bool visible_work(const Engine& eng) {
    const GameThreadState& g = eng.game;
    bool gated = g.present_bit || eng.script.contexts[kMainContext].effect_no_wait;
    bool first_group = eng.gfx.full_redraw || eng.script.flow.choice.open  // an open choice menu
                       || eng.text.msg.waiting;                      // a message waits for a click
    bool second_group = layer_effects_running(eng.gfx);
    return (first_group && gated) || second_group;
}

bool text_reveal_due(const Engine& eng) {
    return message_reveal_due(eng.text, eng.res.system_save.settings, eng.session, eng.game.tick_time,
                              eng.script.contexts[kMainContext].opcode);
}

bool frame_considered(const Engine& eng) {
    const GameThreadState& g = eng.game;
    bool due = present_due(eng);
    if (due && g.presentation_enable && visible_work(eng)) return true;
    if (due && (skip_running(eng.session) || eng.script.contexts[kMainContext].waits[1].active)) return true;
    if (g.presentation_enable && text_reveal_due(eng)) return true;
    return g.forced_redraw;
}

bool frame_drawn(const Engine& eng) {
    const GameThreadState& g = eng.game;
    if (g.forced_redraw) return true;
    if (!g.presentation_enable) return false;
    return (present_due(eng) && visible_work(eng)) || text_reveal_due(eng) || save_switch_running(eng.save);
}

// Presents a drawn frame: whole when the frame was composed or cleared since the
// last present, else only the parts the message window's drawing wrote.
void present_frame(Engine& eng, const MessagePresent& text) {
    if (eng.movie.playing) {
        // The window shows the movie: the frame drawn now shows whole once it ends.
        mark_frame_rewritten(eng.gfx);
        return;
    }
    const bool rewritten = take_frame_rewritten(eng.gfx);
    if (eng.plat.window && !eng.gfx.frame.empty()) {
        FrameChange change = rewritten || !text.whole ? FrameChange::everything() : FrameChange{};
        for (int i = 0; i < text.rects && !change.whole; ++i) {
            const ScreenRect& r = text.rect[size_t(i)];
            change.add(r.x, r.y, r.w, r.h);
        }
        eng.plat.window->present_changes(eng.gfx.frame.data(), change);
    }
    eng.game.last_present_ms = eng.game.tick_time;
    ++eng.game.presents;
}

// Drawing a considered frame.
void draw_frame(Engine& eng) {
    GameThreadState& g = eng.game;
    bool recomposed = false;
    // While a game is loaded or the title returns, the system layer's transition
    // is drawn over the whole scene composed afresh.
    if (save_switch_running(eng.save)) request_full_redraw(eng.gfx);
    if (g.forced_redraw || eng.gfx.full_redraw) {
        g.forced_redraw = false;
        full_redraw_done(eng.gfx);
        compose_scene_layers(eng.gfx, eng.game.tick_time, snow_animated(eng));
        recomposed = true;
    }
    settle_scene(eng.gfx, snow_animated(eng));
    const MessagePresent text = render_message_layer(eng, recomposed);
    if (eng.text.render.reveal_continues) g.work = true;
    // Overlay layers 128-255 and the system layer.
    if (overlay_pass_due(eng.gfx, recomposed)) {
        compose_overlay_layers(eng.gfx, eng.game.tick_time);
        recomposed = true;
    }
    if (eng.gfx.system_layer_active) {
        compose_system_layer(eng.gfx, eng.game.tick_time);
        recomposed = true;
    }
    if (recomposed || text.whole) present_frame(eng, text);
    else present_message_rects(eng, text);
}

void update_present_time(Engine& eng, bool extra_delay) {
    GameThreadState& g = eng.game;
    uint32_t d = g.tick_time - g.previous_tick_time;
    g.present_interval = present_interval_for(d);
    // Each heavy effect in progress (an open display field, snow, a frame-animated
    // or self-rotating layer) stretches the single-context interval by d/4: a
    // tick made slow by them presents less often instead of falling further
    // behind.
    const uint32_t heavy = extra_delay ? count_heavy_effects(eng.gfx) + open_display_fields(eng.fields) : 0;
    g.next_present_time = g.tick_time + g.present_interval + heavy * (d / 4);
}

void present_step(Engine& eng, TickActivity& act, bool extra_delay) {
    if (!frame_considered(eng)) return;
    if (frame_drawn(eng)) {
        draw_frame(eng);
        act.drew = true;
    }
    update_present_time(eng, extra_delay);
}

void single_context_step(Engine& eng, TickActivity& act) {
    if (!eng.text.backlog.open) run_context(eng, kMainContext, act);
    else act.waited = true;
    serve_requests(eng, act);
    present_step(eng, act, true);
}

void two_context_step(Engine& eng, TickActivity& act) {
    if (!eng.text.backlog.open) run_context(eng, kMainContext, act);
    else act.waited = true;
    bool main_set_present = act.dispatched && eng.game.present_bit;
    TickActivity second;
    run_context(eng, kSecondaryContext, second);
    act.waited = act.waited || second.waited;
    // Commands toggle the present bit, so the secondary command, which runs
    // second, could take back a present the main command asked for. With the
    // present-carry switch on (0x124; 0x125 turns it off) the main context's
    // request survives the secondary command.
    act.commands = uint8_t(act.commands + second.commands);
    if (second.dispatched) {
        act.dispatched = true;
        if (main_set_present && eng.game.present_carry) eng.game.present_bit = true;
    }
    serve_requests(eng, act);
    present_step(eng, act, false);
}

// Whether the next present may change what the window shows. False only when
// the frame is still (no composition, effect, skip, switch or system layer)
// and so is the message window and menu.
bool next_present_may_draw(const Engine& eng) {
    const GameThreadState& g = eng.game;
    const GraphicsState& gfx = eng.gfx;
    if (g.forced_redraw || gfx.full_redraw || gfx.system_layer_active || gfx.overlay_still_passes < 2) return true;
    if (skip_running(eng.session) || eng.script.contexts[kMainContext].waits[1].active || save_switch_running(eng.save))
        return true;
    if (layer_effects_running(eng.gfx)) return true;
    return !message_layer_still(eng);
}

// Milliseconds until the earliest thing an idle tick knows to be due: the next
// present, a timed wait's end, the next character of the page. (The yield
// deadline is not one: a thread that waits has yielded.)
uint32_t idle_budget_ms(const Engine& eng) {
    const GameThreadState& g = eng.game;
    uint32_t budget = kLongestIdleTickWaitMs;
    auto until = [&](uint32_t when) {
        int32_t left = int32_t(when - g.tick_time);
        if (left >= 0) budget = std::min(budget, uint32_t(left));
    };
    // A present is due once the time has passed it. One that would leave the
    // frame as it is (a still choice menu, a waiting page between the cursor's
    // frames) is no reason to wake: input that changes it wakes the thread.
    if (next_present_may_draw(eng)) {
        until(g.next_present_time + 1);
    } else if (wait_cursor_animates(eng)) {
        const uint32_t cursor = next_wait_cursor_frame_ms(eng.game.tick_time);
        until((time_passed(cursor, g.next_present_time) ? cursor : g.next_present_time) + 1);
    }
    for (const ScriptContext& c : eng.script.contexts)
        for (const TimedWait& w : c.waits)
            if (w.active) until(w.start + w.duration + 1);
    const MessageState& m = eng.text.msg;
    if (m.stepwise && !m.waiting) until(next_character_time(m, eng.res.system_save.settings.text_speed));
    return budget;
}

// Whether the next tick would find every context held, as this one did: a
// frame drawn (a transition's last step) may have let one go on.
bool contexts_held(const Engine& eng) {
    if (!eng.text.backlog.open && !context_busy(eng, kMainContext)) return false;
    return !secondary_running(eng.script) || context_busy(eng, kSecondaryContext);
}

// Under the lock: what the yield after this tick does.
void decide_yield(Engine& eng, TickActivity& act) {
    GameThreadState& g = eng.game;
    act.movie = g.movie_flag_seen;
    if (act.movie) return;
    // Nothing ran: the thread may wait until the next thing due. After a drawn
    // frame only when no context could run at once.
    const bool idle = !act.dispatched && (!act.drew || contexts_held(eng));
    if (time_passed(g.tick_time, g.yield_deadline)) {
        act.period_sleep = true;
        act.sleep_ms = yield_sleep_ms(g.dialog_open, g.work);
        g.yield_deadline = g.tick_time + kYieldPeriodMs;
        g.work = false;
        // The plain 1 ms yield of a tick that did nothing is also its idle wait.
        if (idle && act.sleep_ms == 1) act.idle_budget = idle_budget_ms(eng);
        return;
    }
    if (!act.dispatched && !act.drew) act.idle_budget = idle_budget_ms(eng);
}

void yield(Engine& eng, const TickActivity& act) {
    Clock& clock = *eng.plat.clock;
    if (act.movie) {
        clock.sleep_ms(kMovieTickSleepMs);
        return;
    }
    if (act.period_sleep) {
        // A clock that can be woken waits on until the next thing due; virtual
        // time moves by the 1 ms as before.
        if (act.idle_budget > act.sleep_ms) clock.idle_wait(act.sleep_ms, act.idle_budget);
        else clock.sleep_ms(act.sleep_ms);
        return;
    }
    // Nothing ran and nothing was drawn: wait instead of spinning.
    if (!act.dispatched && !act.drew) clock.idle_wait(kIdleTickWaitMs, act.idle_budget);
}

// Commands may have posted work for the main thread, which may be waiting for
// it. A command that waits for its work (a picture load, a sound or movie wait,
// a field check) holds its context, so the tick after it dispatches nothing:
// the main thread is woken then, at once. While commands run on, it is woken at
// most every kWorkWakeMs for what they posted without waiting (a sound to play,
// a menu item), and before the thread sleeps; not once per command.
bool work_wake_due(GameThreadState& g, const TickActivity& act) {
    if (act.dispatched) g.work_unannounced = true;
    if (!g.work_unannounced) return false;
    const bool sleeps = act.movie || act.period_sleep || !act.dispatched;
    if (!sleeps && g.tick_time - g.last_work_wake < kWorkWakeMs) return false;
    g.work_unannounced = false;
    g.last_work_wake = g.tick_time;
    return true;
}

}  // namespace

void game_thread_begin(Engine& eng) {
    eng.game.time_period_raised = true;
    eng.game.tick_time = eng.plat.clock->now_ms();
    eng.game.previous_tick_time = eng.game.tick_time;
    eng.game.yield_deadline = eng.game.tick_time + kFirstYieldMs;
    eng.game.present_bit = true;
    // The first frame may be presented one present interval after the start.
    eng.game.next_present_time = eng.game.tick_time + eng.game.present_interval;
}

bool game_tick(Engine& eng) {
    GameThreadState& g = eng.game;
    if (g.quit.load(std::memory_order_acquire)) {
        g.time_period_raised = false;
        return false;
    }
    TickActivity act;
    {
        std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
        g.previous_tick_time = g.tick_time;
        g.tick_time = eng.plat.clock->now_ms();
        ++g.ticks;
        const uint64_t loads_before = eng.script.scenario_loads;
        sample_cursor(eng);
        hold_to_skip_timing(eng);
        drag_window_with_cursor(eng);
        choice_hover_step(eng);
        if (!secondary_running(eng.script)) single_context_step(eng, act);
        else two_context_step(eng, act);
        save_after_commands(eng);
        sound_frame_step(eng.sound, eng.res.system_save.settings, g.tick_time);  // ducking and fades
        g.movie_flag_seen = eng.movie.playing;
        count_unwaited_work(g, act, eng.script.scenario_loads - loads_before);
        decide_yield(eng, act);
    }
    if (eng.plat.window && work_wake_due(g, act)) eng.plat.window->wake_main();
    yield(eng, act);
    if (g.quit.load(std::memory_order_acquire)) {
        g.time_period_raised = false;
        return false;
    }
    return true;
}

}  // namespace q
