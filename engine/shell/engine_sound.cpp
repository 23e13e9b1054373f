/*
 * Connects the sound subsystem to the engine's settings, message boxes and close request. At
 * start-up the device is opened first and the system mixer set up after it. On each idle pass the
 * dispatch hands the sound code a set of callbacks, through which it reports errors, asks for a
 * missing disc or ends the game without knowing the engine itself.
 */
#include "engine/shell/engine_sound.h"

#include <mutex>

#include "common/log.h"
#include "engine/engine.h"
#include "engine/resources/system_save.h"
#include "engine/session/close_request.h"
#include "engine/sound/sound_engine.h"

namespace q {

SoundEnv sound_env(Engine& eng) { return sound_env(eng.sound, eng.engine_lock, eng.res.system_save.settings); }

bool open_engine_sound(Engine& eng) {
    Status opened = open_sound_device(eng.sound, eng.plat.audio, eng.res.config.text.sound_44k);
    if (opened) return true;
    log_line("cannot open the sound device: " + opened.message());
    show_box(eng, "ERROR - QUELON34.MCG", kSoundInitFailedText, BoxButtons::Ok);
    return false;
}

void note_engine_mixer_volumes(Engine& eng) {
    const UserSettings& u = eng.res.system_save.settings;
    note_mixer_volumes(eng.res.system_save, mixer_master_to_store(eng.sound, eng.plat.mixer, u),
                       mixer_wave_to_store(eng.sound, eng.plat.mixer, u));
}

void start_system_mixer(Engine& eng) {
    // Runs before the volumes are noted, because a fresh system save has none of the user's own to
    // give.
    capture_system_mixer(eng.sound, eng.plat.mixer, eng.res.system_save);
    if (eng.res.system_save.created) note_engine_mixer_volumes(eng);  // a fresh system save stores the mixer's volumes
}

namespace {

// What the callbacks find behind their untyped context pointer; each casts it back to this type.
struct HookContext {
    Engine* eng;
    DiscAnswer (*ask_disc)(Engine&, bool);
};

void show_error(void* ctx, const char* text) {
    Engine& eng = *static_cast<HookContext*>(ctx)->eng;
    show_box(eng, "QUELON34", text, BoxButtons::Ok);
}

// The caller's disc-error dialog; without one a plain two-button box asks the
// same question at once: Yes checks the disc again.
DiscAnswer ask_disc(void* ctx, bool open) {
    HookContext& h = *static_cast<HookContext*>(ctx);
    // The caller's dialog may answer Waiting and be asked again on a later pass, whereas the box
    // below blocks until it has an answer.
    if (h.ask_disc) return h.ask_disc(*h.eng, open);
    BoxAnswer a = show_box(*h.eng, "QUELON34", "ディスクを確認して下さい｡", BoxButtons::YesNo);
    return a == BoxAnswer::Yes ? DiscAnswer::Retry : DiscAnswer::Quit;
}

void quit(void* ctx) {
    Engine& eng = *static_cast<HookContext*>(ctx)->eng;
    // The dispatch runs outside the engine lock, so the close request has to take it here.
    std::lock_guard<std::recursive_mutex> g(eng.engine_lock);
    request_close(eng.session, CloseKind::Forced);
}

}  // namespace

void dispatch_engine_sound_requests(Engine& eng, DiscAnswer (*disc_dialog)(Engine&, bool open)) {
    uint32_t tick_time;
    {
        // Only the tick time is copied under the lock. It is released before the dispatch, whose
        // callbacks may show a box and wait for the user.
        std::lock_guard<std::recursive_mutex> g(eng.engine_lock);
        tick_time = eng.game.tick_time;
    }
    // Lives on this stack frame, so the hooks are valid only during the dispatch call below.
    HookContext ctx{&eng, disc_dialog};
    StartFailureHooks hooks;
    hooks.context = &ctx;
    hooks.show_error = show_error;
    hooks.ask_disc = ask_disc;
    hooks.quit = quit;
    hooks.voices_installed = eng.res.paths.voices_installed;
    hooks.reports = &eng.reports;
    dispatch_sound_requests(sound_env(eng), tick_time, hooks);
}

}  // namespace q
