/*
 * Connects the sound record to what lies outside it: the audio device, the key file, the user's
 * volumes and the system mixer. s.device is a plain pointer, owned either by s.unheard or by the
 * AudioOutput, and release_sound has to tell the two apart. The mixer calls bracket a session: the
 * capture notes the start-up values that the restore writes back at exit.
 */
#include "engine/sound/sound_engine.h"

#include "common/key_file.h"
#include "engine/sound/sound_fades.h"
#include "engine/sound/sound_keys.h"
#include "engine/sound/mixer_volume.h"
#include "engine/sound/sound_settings.h"
#include "platform/audio_mixer.h"

namespace q {

const char* const kSoundInitFailedText =
    "ＤｉｒｅｃｔＳｏｕｎｄの初期化に失敗しました｡\n\nお使いのパソコンのサウンド機能が正常に動作していません｡\n"
    "正常に動作させるための方法は、\nお使いのパソコンまたはサウンドカードのメーカー様にお問い合わせ下さい｡";

SoundEnv sound_env(SoundState& s, std::recursive_mutex& engine_lock, const UserSettings& u) {
    return SoundEnv{s, engine_lock, group_volumes(u)};
}

Status load_sound_keys_setting(SoundState& s, const std::string& dat) {
    // The defaults go in first, so a table the key file does not name keeps its built-in bytes.
    // The folder is cut after the last slash: "data/game.dat" gives "data/", and a path without a
    // slash gives the bare key file name.
    s.keys = default_sound_keys();
    size_t slash = dat.rfind('/');
    return read_sound_keys_file((slash == std::string::npos ? std::string() : dat.substr(0, slash + 1)) + kKeyFileName,
                                s.keys);
}

Status open_sound_device(SoundState& s, AudioOutput* audio, bool rate_44k) {
    uint32_t rate = rate_44k ? 44100 : 22050;
    if (!audio) {
        // A platform without sound output: a mixer nobody listens to.
        s.unheard = std::make_unique<AudioMixer>(rate);
        s.device = s.unheard.get();
        s.threaded = false;
        return {};
    }
    Result<AudioDevice*> device = audio->open(rate);
    if (!device) return device.error();
    // Set only after a successful open, so a failed one leaves s.device as it was.
    s.device = *device;
    s.threaded = audio->real_time();
    for (SoundChannel& c : s.channels) {
        c.wait = false;
        c.current_volume = 0;
    }
    return {};
}

void sound_frame_step(SoundState& s, const UserSettings& u, uint32_t tick_time) {
    GroupVolumes v = group_volumes(u);
    // Ducking runs first, so the targets it changes are in place for this tick's fades.
    update_ducking(s, v);
    update_sound_fades(s, v, tick_time);
}

void release_sound(SoundEnv env, AudioOutput* audio) {
    // The channels are closed while the device still exists.
    close_all_channels(env);
    if (env.s.device && audio && !env.s.unheard) audio->close();
    env.s.device = nullptr;
    env.s.unheard.reset();
}

void capture_system_mixer(SoundState& s, SystemMixer* mixer, const SystemSaveState& save) {
    // Noted before any set below, or the restore at exit would write back the game's own values.
    capture_mixer_volume(s.master, mixer, MixerLine::Master);
    capture_mixer_volume(s.wave, mixer, MixerLine::Wave);
    if (save.created) return;
    set_mixer_volume(s.master, mixer, MixerLine::Master, save.settings.master_volume);
    set_mixer_volume(s.wave, mixer, MixerLine::Wave, save.settings.wave_volume);
}

uint32_t mixer_master_to_store(SoundState& s, SystemMixer* mixer, const UserSettings& u) {
    if (!s.master.available) return u.master_volume;
    return get_mixer_volume(s.master, mixer, MixerLine::Master);
}

uint32_t mixer_wave_to_store(SoundState& s, SystemMixer* mixer, const UserSettings& u) {
    if (!s.wave.available) return u.wave_volume;
    return get_mixer_volume(s.wave, mixer, MixerLine::Wave);
}

void restore_system_mixer(SoundState& s, SystemMixer* mixer) { restore_mixer_volumes(s, mixer); }

}  // namespace q
