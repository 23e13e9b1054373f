/*
 * Brings the engine up step by step and reports how far it got. start_engine first marks the game
 * as quitting, then takes the instance lock, probes DirectX, sets up paths and data, and opens the
 * window and the sound before it hands over to initialise. The order matters: open_window reads
 * the title and the saved position from eng.res, so the data must be there first. A failure in the
 * data, window or sound step releases everything before it returns.
 */
#include "engine/shell/startup.h"

#include "common/instance_lock.h"
#include "common/log.h"
#include "common/sjis.h"
#include "engine/resources/system_save.h"
#include "engine/script/game_requests.h"
#include "engine/shell/engine_sound.h"
#include "engine/sound/sound_engine.h"
#include "engine/dialogs/display_page.h"
#include "engine/engine.h"
#include "engine/shell/initialise.h"
#include "engine/shell/shutdown.h"

namespace q {
namespace {

constexpr unsigned kRequiredDirectX = 0x500;
constexpr const char* kExeCaption = "QUELON34.EXE";

// A missing probe counts as version 0 with no detail; a failed one also gives 0 but brings a
// message, which is logged and added to the box text. A version from 0x500 up passes without a
// box.
bool probe_directx(Engine& eng) {
    Result<uint32_t> probed = eng.plat.probe ? eng.plat.probe->directx_version() : Result<uint32_t>(0u);
    unsigned version = probed.ok() ? probed.value() : 0;
    std::string detail = probed.ok() ? std::string() : probed.message();
    eng.shell.directx_version = version;
    if (version >= kRequiredDirectX) return true;
    if (!detail.empty()) log_line(detail);
    // Without a display no box reaches the player: the line above says it all.
    if (!detail.empty() && eng.plat.boxes && !eng.plat.boxes->can_show()) return false;
    // The text names a Windows component; the line after it says what is really missing.
    std::string text = directx_missing_text(version);
    if (!detail.empty()) text += "\n\n" + detail;
    show_box(eng, kExeCaption, text, BoxButtons::Ok);
    return false;
}

bool open_window(Engine& eng) {
    if (!eng.plat.window) return false;
    WindowConfig config;
    config.title = cp932_to_utf8(eng.res.config.window_title.data());
    config.x = eng.res.system_save.window_x;
    config.y = eng.res.system_save.window_y;
    Status opened = eng.plat.window->open(config);
    if (!opened) {
        log_line("cannot open the window: " + opened.message());
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(eng.engine_lock);
    start_display_prefs(eng);
    return true;
}

}  // namespace

// Version 0 means nothing was found and gets the "not installed" text; anything else, such as
// 0x300, is told that DirectX 5 is missing.
const char* directx_missing_text(unsigned version) {
    if (version == 0)
        return "ＤｉｒｅｃｔＸがインストールされていません。\n"
               "このゲームをお楽しみになるには、ＤｉｒｅｃｔＸ５以上が必要です。";
    return "ＤｉｒｅｃｔＸ５がインストールされていません。\n"
           "このゲームをお楽しみになるには、ＤｉｒｅｃｔＸ５以上が必要です。";
}

// The single-instance lock: a second copy of the game stops at once.
bool take_instance_lock(InstanceLock& lock) {
    Result<InstanceLock::Claim> claim = lock.acquire(kInstanceLockName);
    // Failing to create the lock does not stop the game: only a claim known to be held elsewhere
    // does.
    if (!claim) {
        log_line("cannot create the single-instance lock; running without it");
        return true;
    }
    if (*claim == InstanceLock::Claim::Acquired) return true;
    log_line("another copy of the game is already running (lock file " + InstanceLock::path_for(kInstanceLockName) +
             ")");
    return false;
}

StartOutcome start_engine(Engine& eng, InstanceLock* lock) {
    set_quit(eng.game, true);  // window messages before the game thread exists are ignored
    if (lock && !take_instance_lock(*lock)) return StartOutcome::AlreadyRunning;
    eng.shell.os_flag = true;
    if (!probe_directx(eng)) return StartOutcome::NoDevices;
    if (!setup_paths_and_data(eng)) {
        // on_close would not do here, as it returns at once while quit is set, so the release is
        // called directly.
        release_all(eng);
        return StartOutcome::Failed;
    }
    if (!open_window(eng)) {
        release_all(eng);
        return StartOutcome::Failed;
    }
    if (!open_engine_sound(eng)) {
        release_all(eng);
        return StartOutcome::Failed;
    }
    start_system_mixer(eng);
    initialise(eng);
    return StartOutcome::Running;
}

}  // namespace q
