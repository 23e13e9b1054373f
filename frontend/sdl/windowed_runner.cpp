#include "frontend/sdl/windowed_runner.h"

#include <memory>

#include "common/instance_lock.h"
#include "engine/engine.h"
#include "engine/shell/startup.h"
#include "frontend/sdl/threaded_driver.h"
#include "platform/alsa/alsa_mixer.h"
#include "platform/display_prefs.h"
#include "platform/sdl/sdl_backend.h"

namespace q {

int run_windowed(const EngineOptions& options) {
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
    switch (start_engine(*eng, &lock)) {
        case StartOutcome::AlreadyRunning: return 1;
        case StartOutcome::Failed: return 0;
        case StartOutcome::NoDevices: return kExitNoDevices;
        case StartOutcome::Running: break;
    }
    run_message_loop(*eng);
    return 0;
}

}  // namespace q
