#include "engine/dialogs/reading_page.h"

#include "common/log.h"
#include "engine/engine.h"
#include "engine/session/menu.h"
#include "engine/textout/reading_switches.h"

namespace q {
namespace {

void apply(Engine& eng, const ReadingPrefs& p, bool outputs_changed) {
    TextOutState& t = eng.reading;
    if (outputs_changed && eng.plat.reading) eng.plat.reading->set_outputs(p.outputs);
    set_stream_skipped_pages(t, p.skipped_pages);
    set_reading_switches(t, eng.plat.reading, p.stream, p.voice);
    refresh_reading_items(eng.session, p.stream, p.voice);
}

}  // namespace

void start_reading_prefs(Engine& eng, const ReadingPrefs& prefs) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    OptionState& o = eng.dialogs.option;
    o.reading = prefs;
    o.reading_snapshot = prefs;
    apply(eng, prefs, false);  // the service opened its outputs itself
}

void show_reading_items(Engine& eng) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    refresh_reading_items(eng.session, eng.reading.stream, eng.reading.voice);
}

void set_reading_prefs(Engine& eng, const ReadingPrefs& prefs) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    OptionState& o = eng.dialogs.option;
    if (prefs == o.reading) return;
    const bool outputs_changed = !(prefs.outputs == o.reading.outputs);
    o.reading = prefs;
    apply(eng, prefs, outputs_changed);
    if (eng.options.reading_file.empty()) return;
    if (Status saved = save_reading_prefs(eng.options.reading_file, prefs); !saved) log_error(saved.error());
}

void toggle_text_stream(Engine& eng) {
    ReadingPrefs p = eng.dialogs.option.reading;
    p.stream = !p.stream;
    if (p.stream && p.outputs.empty()) p.set(TextTarget::Kind::Clipboard, true);
    set_reading_prefs(eng, p);
}

void toggle_voice(Engine& eng) {
    ReadingPrefs p = eng.dialogs.option.reading;
    p.voice = !p.voice;
    set_reading_prefs(eng, p);
}

}  // namespace q
