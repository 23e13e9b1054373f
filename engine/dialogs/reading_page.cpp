/*
 * Carries each change of the reading settings to the places that act on it and remembers it in the
 * option state. The dialog's choices and the menu toggles alter a copy of o.reading and pass it to
 * set_reading_prefs, which compares, stores, applies and saves it. Start-up goes through
 * start_reading_prefs instead, which also fills the snapshot and writes no file.
 */
#include "engine/dialogs/reading_page.h"

#include "common/log.h"
#include "engine/session/menu.h"
#include "engine/session/session_state.h"
#include "engine/textout/reading_switches.h"
#include "platform/reading.h"

namespace q {
namespace {

// The service may be null, so set_outputs is guarded, while set_reading_switches gets the pointer
// as it is. Outputs are handed over only when they changed, so flipping the stream or voice alone
// does not set them again.
void apply(const ReadingPlaces& to, const ReadingPrefs& p, bool outputs_changed) {
    if (outputs_changed && to.service) to.service->set_outputs(p.outputs);
    set_stream_skipped_pages(to.state, p.skipped_pages);
    set_reading_switches(to.state, to.service, p.stream, p.voice);
    refresh_reading_items(to.session, p.stream, p.voice);
}

}  // namespace

void start_reading_prefs(OptionState& o, const ReadingPlaces& to, const ReadingPrefs& prefs) {
    o.reading = prefs;
    o.reading_snapshot = prefs;
    apply(to, prefs, false);
}

void set_reading_prefs(OptionState& o, const ReadingPlaces& to, const ReadingPrefs& prefs) {
    if (prefs == o.reading) return;
    // Compared before o.reading is overwritten; afterwards there would be no difference left to
    // see.
    const bool outputs_changed = !(prefs.outputs == o.reading.outputs);
    o.reading = prefs;
    apply(to, prefs, outputs_changed);
    if (to.file.empty()) return;
    if (Status saved = save_reading_prefs(to.file, prefs); !saved) log_error(saved.error());
}

bool is_reading_setting(OptionSetting which) {
    // A range test on the enum's order: a setting placed between these two counts as a reading
    // setting.
    return which >= OptionSetting::ReadingStream && which <= OptionSetting::ReadingVoice;
}

int32_t reading_choice(const OptionState& o, OptionSetting which) {
    const ReadingPrefs& p = o.reading;
    switch (which) {
        case OptionSetting::ReadingStream: return p.stream;
        case OptionSetting::ReadingClipboard: return p.has(TextTarget::Kind::Clipboard);
        case OptionSetting::ReadingWebSocket: return p.has(TextTarget::Kind::WebSocket);
        case OptionSetting::ReadingPort:
            // While the WebSocket is off, a port picked earlier is shown from reading_port; with 0
            // there, p.port() answers.
            return p.has(TextTarget::Kind::WebSocket) || !o.reading_port ? p.port() : o.reading_port;
        case OptionSetting::ReadingSkipped: return p.skipped_pages;
        case OptionSetting::ReadingVoice: return p.voice;
        default: return 0;
    }
}

bool set_reading_choice(OptionState& o, const ReadingPlaces& to, OptionSetting which, int32_t value) {
    if (!is_reading_setting(which)) return false;
    ReadingPrefs p = o.reading;
    const bool on = value != 0;
    switch (which) {
        case OptionSetting::ReadingStream: p.stream = on; break;
        case OptionSetting::ReadingClipboard: p.set(TextTarget::Kind::Clipboard, on); break;
        case OptionSetting::ReadingWebSocket: p.set(TextTarget::Kind::WebSocket, on, p.port()); break;
        case OptionSetting::ReadingPort: {
            const SettingRange r = setting_range(which);
            // Clamped before the cast, which by itself would wrap 70000 to 4464.
            const uint16_t port = uint16_t(value < r.min ? r.min : value > r.max ? r.max : value);
            // The port is kept with the WebSocket output; without one it waits for it.
            if (p.has(TextTarget::Kind::WebSocket)) p.set(TextTarget::Kind::WebSocket, true, port);
            else o.reading_port = port;
            break;
        }
        case OptionSetting::ReadingSkipped: p.skipped_pages = on; break;
        case OptionSetting::ReadingVoice: p.voice = on; break;
        default: break;
    }
    // Turning the WebSocket on picks up the port that waited, replacing the one set in the switch.
    if (which == OptionSetting::ReadingWebSocket && on && o.reading_port) p.set(TextTarget::Kind::WebSocket, true, o.reading_port);
    set_reading_prefs(o, to, p);
    return true;
}

void toggle_text_stream(OptionState& o, const ReadingPlaces& to) {
    ReadingPrefs p = o.reading;
    p.stream = !p.stream;
    // The clipboard stays chosen when the stream is turned off again.
    if (p.stream && p.outputs.empty()) p.set(TextTarget::Kind::Clipboard, true);
    set_reading_prefs(o, to, p);
}

void toggle_voice(OptionState& o, const ReadingPlaces& to) {
    ReadingPrefs p = o.reading;
    p.voice = !p.voice;
    set_reading_prefs(o, to, p);
}

}  // namespace q
