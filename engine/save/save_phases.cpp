/*
 * Keeps the flags and timers that say which phase of saving, loading or title return is running. A
 * start call records the time and duration and raises a flag; the game thread then polls with the
 * current time until the phase is over. Loading and the title return share one timer, so only one
 * of them can be timed at once, while the closing transition has its own.
 */
#include "engine/save/save_phases.h"

#include "engine/save/save_state.h"

namespace q {
namespace {

// Unsigned subtraction stays right when the millisecond clock wraps: start 0xFFFFFFF0 and now 0x10
// give 32. A duration of 0 has elapsed at once.
bool elapsed(uint32_t now, uint32_t start, uint32_t duration) { return now - start >= duration; }

}  // namespace

void start_save_screen(SaveState& s) { s.save_in_progress = true; }

// The restored flag is only reported here; start_closing clears it.
bool end_save_screen(SaveState& s) {
    s.capture_ready = false;
    s.save_in_progress = false;
    return s.restored != 0;
}

void note_load_slot(SaveState& s, const std::string& path, uint8_t transition) {
    s.load_transition = transition;
    s.load_path = path;
}

void start_load(SaveState& s, uint32_t now, uint32_t duration) {
    s.duration = duration;
    s.start_time = now;
    s.load_pending = true;
}

// Asking does not end the phase: this stays true until drop_load or note_restored clears the
// pending flag.
bool load_due(const SaveState& s, uint32_t now) { return s.load_pending && elapsed(now, s.start_time, s.duration); }

void drop_load(SaveState& s) { s.load_pending = false; }

void note_restored(SaveState& s) {
    s.load_pending = false;
    s.restored = true;
    ++s.restores;
}

void start_closing(SaveState& s, uint32_t now, uint32_t duration) {
    s.closing = true;
    s.closing_start = now;
    s.closing_duration = duration;
    // Clearing this lets the main context go on while the transition still plays, since closing
    // alone holds no context.
    s.restored = false;
}

bool closing_ends(SaveState& s, uint32_t now) {
    if (!s.closing || !elapsed(now, s.closing_start, s.closing_duration)) return false;
    s.closing = false;
    return true;
}

void start_title_return(SaveState& s, uint32_t now, uint32_t duration) {
    s.start_time = now;
    s.duration = duration;
    s.title_pending = true;
}

bool title_return_due(const SaveState& s, uint32_t now) {
    return s.title_pending && elapsed(now, s.start_time, s.duration);
}

// The shared timer is restarted for the reveal, so the pending flag must drop here or
// title_return_due would later fire again on the reveal's time.
void start_title_reveal(SaveState& s, uint32_t now, uint32_t duration) {
    s.duration = duration;
    s.title_reveal = true;
    s.title_pending = false;
    s.start_time = now;
    ++s.title_returns;
}

bool title_reveal_ends(SaveState& s, uint32_t now) {
    if (!s.title_reveal || !elapsed(now, s.start_time, s.duration)) return false;
    s.title_reveal = false;
    return true;
}

bool save_holds_context(const SaveState& s, bool main_context) {
    if (s.load_pending || s.title_pending) return true;
    // A restored game holds back only the main context, so the secondary one can run the load
    // screen to its end.
    return main_context && s.restored;
}

bool save_switch_running(const SaveState& s) {
    return s.load_pending || s.restored || s.closing || s.title_pending || s.title_reveal;
}

}  // namespace q
