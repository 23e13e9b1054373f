#include "engine/dialogs/reading_page.h"

#include "common/log.h"
#include "engine/session/menu.h"
#include "engine/session/session_state.h"
#include "engine/textout/reading_switches.h"
#include "platform/reading.h"

namespace q {
namespace {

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
    const bool outputs_changed = !(prefs.outputs == o.reading.outputs);
    o.reading = prefs;
    apply(to, prefs, outputs_changed);
    if (to.file.empty()) return;
    if (Status saved = save_reading_prefs(to.file, prefs); !saved) log_error(saved.error());
}

void toggle_text_stream(OptionState& o, const ReadingPlaces& to) {
    ReadingPrefs p = o.reading;
    p.stream = !p.stream;
    if (p.stream && p.outputs.empty()) p.set(TextTarget::Kind::Clipboard, true);
    set_reading_prefs(o, to, p);
}

void toggle_voice(OptionState& o, const ReadingPlaces& to) {
    ReadingPrefs p = o.reading;
    p.voice = !p.voice;
    set_reading_prefs(o, to, p);
}

}  // namespace q
