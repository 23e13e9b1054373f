#include "engine/sound/sound_engine.h"

#include "common/key_file.h"
#include "common/log.h"
#include "engine/engine.h"
#include "engine/session/close_request.h"
#include "engine/sound/sound_fades.h"
#include "engine/sound/sound_keys.h"
#include "engine/sound/mixer_volume.h"
#include "engine/sound/sound_service.h"
#include "engine/sound/sound_settings.h"
#include "platform/audio_mixer.h"

namespace q {

const char* const kSoundInitFailedText =
    "ＤｉｒｅｃｔＳｏｕｎｄの初期化に失敗しました｡\n\nお使いのパソコンのサウンド機能が正常に動作していません｡\n"
    "正常に動作させるための方法は、\nお使いのパソコンまたはサウンドカードのメーカー様にお問い合わせ下さい｡";

SoundEnv sound_env(Engine& eng) {
    return SoundEnv{eng.sound, eng.engine_lock, group_volumes(eng.res.system_save.settings)};
}

Status load_sound_keys_setting(Engine& eng) {
    eng.sound.keys = default_sound_keys();
    const std::string& dat = eng.res.paths.game_data_file;
    size_t slash = dat.rfind('/');
    return read_sound_keys_file((slash == std::string::npos ? std::string() : dat.substr(0, slash + 1)) + kKeyFileName,
                                eng.sound.keys);
}

bool InitSound(Engine& eng) {
    uint32_t rate = eng.res.config.text.sound_44k ? 44100 : 22050;
    if (!eng.plat.audio) {
        // A platform without sound output: a mixer nobody listens to.
        eng.sound.unheard = std::make_unique<AudioMixer>(rate);
        eng.sound.device = eng.sound.unheard.get();
        eng.sound.threaded = false;
        return true;
    }
    Result<AudioDevice*> device = eng.plat.audio->open(rate);
    if (!device) {
        log_line("cannot open the sound device: " + device.message());
        show_box(eng, "ERROR - QUELON34.MCG", kSoundInitFailedText, BoxButtons::Ok);
        return false;
    }
    eng.sound.device = *device;
    eng.sound.threaded = eng.plat.audio->real_time();
    for (SoundChannel& c : eng.sound.channels) {
        c.wait = false;
        c.current_volume = 0;
    }
    return true;
}

void sound_frame_step(Engine& eng) {
    GroupVolumes v = group_volumes(eng.res.system_save.settings);
    update_ducking(eng.sound, v);
    UpdateSoundFades(eng.sound, v, eng.game.tick_time);
}

void release_sound(Engine& eng) {
    close_all_channels(sound_env(eng));
    if (eng.sound.device && eng.plat.audio && !eng.sound.unheard) eng.plat.audio->close();
    eng.sound.device = nullptr;
    eng.sound.unheard.reset();
}

void capture_system_mixer(Engine& eng) {
    CaptureMixerVolume(eng.sound.master, eng.plat.mixer, MixerLine::Master);
    CaptureMixerVolume(eng.sound.wave, eng.plat.mixer, MixerLine::Wave);
    if (eng.res.system_save.created) return;
    const UserSettings& u = eng.res.system_save.settings;
    SetMixerVolume(eng.sound.master, eng.plat.mixer, MixerLine::Master, u.master_volume);
    SetMixerVolume(eng.sound.wave, eng.plat.mixer, MixerLine::Wave, u.wave_volume);
}

uint32_t mixer_master_to_store(Engine& eng) {
    if (!eng.sound.master.available) return eng.res.system_save.settings.master_volume;
    return GetMixerVolume(eng.sound.master, eng.plat.mixer, MixerLine::Master);
}

uint32_t mixer_wave_to_store(Engine& eng) {
    if (!eng.sound.wave.available) return eng.res.system_save.settings.wave_volume;
    return GetMixerVolume(eng.sound.wave, eng.plat.mixer, MixerLine::Wave);
}

void restore_system_mixer(Engine& eng) { RestoreMixerVolumes(eng.sound, eng.plat.mixer); }

namespace {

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
    if (h.ask_disc) return h.ask_disc(*h.eng, open);
    BoxAnswer a = show_box(*h.eng, "QUELON34", "ディスクを確認して下さい｡", BoxButtons::YesNo);
    return a == BoxAnswer::Yes ? DiscAnswer::Retry : DiscAnswer::Quit;
}

void quit(void* ctx) {
    Engine& eng = *static_cast<HookContext*>(ctx)->eng;
    std::lock_guard<std::recursive_mutex> g(eng.engine_lock);
    request_close(eng.session, CloseKind::Forced);
}

}  // namespace

void dispatch_engine_sound_requests(Engine& eng, DiscAnswer (*disc_dialog)(Engine&, bool open)) {
    uint32_t tick_time;
    {
        std::lock_guard<std::recursive_mutex> g(eng.engine_lock);
        tick_time = eng.game.tick_time;
    }
    HookContext ctx{&eng, disc_dialog};
    StartFailureHooks hooks;
    hooks.context = &ctx;
    hooks.show_error = show_error;
    hooks.ask_disc = ask_disc;
    hooks.quit = quit;
    hooks.voices_installed = eng.res.paths.voices_installed;
    dispatch_sound_requests(sound_env(eng), tick_time, hooks);
}

bool ServiceSoundRequests(Engine& eng) {
    bool latched;
    {
        std::lock_guard<std::recursive_mutex> g(eng.engine_lock);
        latched = latch_sound_requests(eng.sound);
    }
    dispatch_engine_sound_requests(eng);
    return latched;
}

}  // namespace q
