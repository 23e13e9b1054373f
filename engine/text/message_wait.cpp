/*
 * Starts the wait at the end of a message page, ends it on later ticks by timer or auto mode, and
 * tells whether a message still holds the script back. begin_message_wait stores flags and times
 * in the message state, message_timers_step compares them with the tick time, and both pass an
 * advance on to advance_message.
 */
#include "engine/text/message_wait.h"

#include "common/wrap_clock.h"
#include "engine/sound/sound_requests.h"
#include "engine/engine.h"
#include "engine/text/message_advance.h"
#include "engine/text/message_reveal.h"
#include "engine/text/save_load_items.h"
#include "engine/session/play_modes.h"

namespace q {
namespace {

// Five times the auto speed setting: ms per character.
uint32_t auto_time_per_character(const Engine& eng) { return auto_ms_per_character(eng.res.system_save.settings.auto_speed); }

bool auto_advance_due(const Engine& eng) {
    const MessageState& m = eng.text.msg;
    return eng.session.auto_mode && !skip_running(eng.session) && m.waiting &&
           !time_passed(m.auto_advance_time, eng.game.tick_time) &&
           !(eng.res.config.text.has_voices && voices_busy(eng.sound));  // auto mode waits for the voices
}

}  // namespace

void begin_message_wait(Engine& eng, bool already_read, WaitKind kind, uint32_t ms) {
    MessageState& m = eng.text.msg;
    m.already_read = already_read;
    m.waiting = true;
    m.stepwise = false;
    m.text_started = false;
    // Counts from the start of the text, not of this wait: 20 characters at 50 ms each give 1000
    // ms after text_start_time.
    m.auto_advance_time = m.text_start_time + m.char_count * auto_time_per_character(eng);
    if (kind == WaitKind::Timed) {
        m.timed_wait = true;
        m.timed_start = eng.game.tick_time;
        m.timed_duration = ms;
    }
    eng.text.render.window_dirty = true;
    if (skip_running(eng.session)) advance_message(eng);
    // Last, so that the menu items reflect a page that skip mode has just advanced.
    refresh_save_load_items(eng);
}

Advance message_timers_step(Engine& eng) {
    MessageState& m = eng.text.msg;
    Advance result = Advance::Taken;
    if (m.timed_wait && eng.game.tick_time - m.timed_start > m.timed_duration) {
        // Cleared before the advance, so the expiry is handled once.
        m.timed_wait = false;
        if (advance_message(eng) == Advance::ToScript) result = Advance::ToScript;
    }
    // The conditions are read afresh after a timed advance, and a ToScript from that one is kept.
    if (auto_advance_due(eng) && advance_message(eng) == Advance::ToScript) result = Advance::ToScript;
    return result;
}

bool message_holds_context(const TextState& t) {
    const MessageState& m = t.msg;
    return m.timed_wait || (m.waiting && !m.no_wait) || m.stepwise;
}

}  // namespace q
