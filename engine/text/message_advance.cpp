/*
 * Decides whether an advance goes to the script, completes a page still being revealed or leaves a
 * waiting one. Both entry points leave a page through leave_page, which stores it in the backlog
 * and sets request flags; it erases nothing itself.
 */
#include "engine/text/message_advance.h"

#include "engine/engine.h"
#include "engine/movie/movie_service.h"
#include "engine/sound/sound_requests.h"
#include "engine/text/backlog.h"
#include "engine/text/message_reveal.h"
#include "engine/session/play_modes.h"

namespace q {
namespace {

void leave_page(Engine& eng) {
    MessageState& m = eng.text.msg;
    push_backlog_page(eng.text);
    m.waiting = false;
    m.char_count = 0;
    m.page_finished = true;
    // With erase_on_command set no new page is requested; name and text are to be erased instead,
    // unless erase_suppression holds that back.
    if (!m.erase_on_command) {
        m.new_page_request = true;
    } else if (!m.erase_suppression) {
        m.name_erase_request = true;
        m.text_erase_request = true;
    }
}

}  // namespace

Advance advance_message(Engine& eng) {
    MessageState& m = eng.text.msg;
    m.timed_wait = false;
    if (eng.text.backlog.open) return Advance::Taken;
    skip_movie(eng.movie);
    stop_voices_on_advance(eng.sound, eng.res.config.text.has_voices != 0);
    if (!m.waiting) {
        if (!m.stepwise) return Advance::ToScript;
        if (page_may_skip(eng.text, eng.res.system_save.settings)) reveal_page(eng.text);
        return Advance::Taken;
    }
    if (skip_running(eng.session) && !page_may_skip(eng.text, eng.res.system_save.settings)) return Advance::Taken;
    leave_page(eng);
    return Advance::Taken;
}

void end_page_wait(Engine& eng) {
    MessageState& m = eng.text.msg;
    m.timed_wait = false;
    // Read before reveal_page runs, so the choice rests on the flags as the old game left them.
    const bool on_screen = m.waiting || m.stepwise || (m.text_shown && !m.page_finished);
    if (m.stepwise) reveal_page(eng.text);  // an unread page still being revealed is not revealed on
    if (on_screen) leave_page(eng);
}

}  // namespace q
