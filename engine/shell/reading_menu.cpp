/*
 * Runs the reading commands under the engine lock. Starting and toggling go through the option
 * dialog's state and the shared places, while the menu refresh only reads the current stream and
 * voice flags.
 */
#include "engine/shell/reading_menu.h"

#include "engine/dialogs/reading_page.h"
#include "engine/engine.h"
#include "engine/session/menu.h"

namespace q {
namespace {

// Built in one place so that the start and both toggles work on the same settings, session and
// file.
ReadingPlaces places(Engine& eng) { return {eng.reading, eng.session, eng.plat.reading, eng.options.reading_file}; }

}  // namespace

void start_reading(Engine& eng, const ReadingPrefs& prefs) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    start_reading_prefs(eng.dialogs.option, places(eng), prefs);
}

void show_reading_items(Engine& eng) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    refresh_reading_items(eng.session, eng.reading.stream, eng.reading.voice);
}

void on_text_stream_item(Engine& eng) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    toggle_text_stream(eng.dialogs.option, places(eng));
}

void on_voice_item(Engine& eng) {
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    toggle_voice(eng.dialogs.option, places(eng));
}

}  // namespace q
