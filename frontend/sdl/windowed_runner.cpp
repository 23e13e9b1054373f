#include "frontend/sdl/windowed_runner.h"

#include <memory>

#include "common/instance_lock.h"
#include "engine/shell/reading_menu.h"
#include "engine/engine.h"
#include "engine/shell/startup.h"
#include "frontend/sdl/threaded_driver.h"
#include "frontend/sdl/window_dump.h"
#include "platform/alsa/alsa_mixer.h"
#include "common/log.h"
#include "platform/display_prefs.h"
#include "platform/reading/reading_hub.h"
#include "platform/sdl/sdl_backend.h"

namespace q {

namespace {

// The settings file's choice, with the command line's outputs taking its place
// (and remembered); --speech-log turns self-voicing on for this run.
ReadingPrefs reading_prefs_for(const EngineOptions& options, const ReadingOptions& asked) {
    ReadingPrefs prefs = load_reading_prefs(options.reading_file);
    if (!asked.text_out.empty() || asked.text_out_skipped) {
        if (!asked.text_out.empty()) prefs.outputs = asked.text_out;
        prefs.stream = true;
        prefs.skipped_pages = prefs.skipped_pages || asked.text_out_skipped;
        if (Status saved = save_reading_prefs(options.reading_file, prefs); !saved) log_error(saved.error());
    }
    if (!asked.speech_log.empty()) prefs.voice = true;
    return prefs;
}

}  // namespace

int run_windowed(const EngineOptions& options, const ReadingOptions& asked, const std::string& dump_file) {
    // Before any thread starts, so that the signal reaches only the dump's own.
    std::unique_ptr<WindowDump> dump;
    if (!dump_file.empty()) dump = std::make_unique<WindowDump>(dump_file);
    InstanceLock lock;
    SdlBackend sdl;
    WakeableClock game_clock;
    WindowWaitClock main_clock(sdl.window());
    ThreadedGameThread thread(game_clock);
    auto eng = std::make_unique<Engine>();
    eng->plat.clock = &game_clock;
    eng->plat.main_clock = &main_clock;
    eng->plat.window = &sdl.window();
    eng->plat.boxes = &sdl.boxes();
    eng->plat.probe = &sdl.probe();
    eng->plat.fonts = &sdl.fonts();  // the message font's glyphs
    eng->plat.movies = &sdl.movies();
    eng->plat.audio = &sdl.audio();
    std::unique_ptr<SystemMixer> mixer = make_alsa_mixer();  // null where the build has no ALSA
    eng->plat.mixer = mixer.get();
    eng->game_thread = &thread;
    eng->options = options;
    eng->options.display_file = display_prefs_path();  // the window's scale and filter
    eng->options.reading_file = reading_prefs_path();  // the text stream and self-voicing
    const ReadingPrefs reading_prefs = reading_prefs_for(eng->options, asked);
    ReadingSetup setup;
    setup.outputs = reading_prefs.outputs;
    setup.speech_log = asked.speech_log;
    setup.speak = true;
    Window& window = sdl.window();
    setup.clipboard = [&window](std::string_view utf8) { window.offer_clipboard(utf8); };
    std::vector<std::string> problems;
    ReadingHub reading(std::move(setup), problems);
    for (const std::string& p : problems) log_line(p);
    eng->plat.reading = &reading;
    start_reading(*eng, reading_prefs);
    switch (start_engine(*eng, &lock)) {
        case StartOutcome::AlreadyRunning: return 1;
        case StartOutcome::Failed: return 0;
        case StartOutcome::NoDevices: return kExitNoDevices;
        case StartOutcome::Running: break;
    }
    // Only an open window may be woken from the dump's thread: opening it sets
    // what waking it uses.
    if (dump) dump->wake(sdl.window());
    show_reading_items(*eng);
    run_message_loop(*eng, dump.get());
    return 0;
}

}  // namespace q
