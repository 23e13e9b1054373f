// The sound subsystem's device set-up and release, the tick's step, the system
// mixer at start and exit and the game's key file. Each takes the sound record
// and what it needs from outside it.
#pragma once
#include <cstdint>
#include <string>

#include "common/result.h"
#include "engine/sound/channel_stream.h"

namespace q {

class AudioOutput;
class SystemMixer;
struct SystemSaveState;
struct UserSettings;

// The channel code's view: the sound record, the engine lock and the live group
// volumes of the user's settings.
SoundEnv sound_env(SoundState& s, std::recursive_mutex& engine_lock, const UserSettings& u);

// Start-up's sound set-up: opens the device of `audio` at 44,100 or 22,050 Hz
// (`rate_44k`); without a platform device a mixer nobody listens to stands in.
// The error is the device's.
Status open_sound_device(SoundState& s, AudioOutput* audio, bool rate_44k);

// The tick's sound step (inside the engine lock): ducking, then the fades.
void sound_frame_step(SoundState& s, const UserSettings& u, uint32_t tick_time);

// Every channel closed and the device released (exit).
void release_sound(SoundEnv env, AudioOutput* audio);

// Start-up: notes the system mixer's master and wave volumes and, when the
// system save was read (not made afresh), sets them to its stored values.
void capture_system_mixer(SoundState& s, SystemMixer* mixer, const SystemSaveState& save);

// The master and wave volumes to store: the mixer's values now, where it has
// the control; otherwise the stored ones.
uint32_t mixer_master_to_store(SoundState& s, SystemMixer* mixer, const UserSettings& u);
uint32_t mixer_wave_to_store(SoundState& s, SystemMixer* mixer, const UserSettings& u);

// Exit, after the sound device: the mixer's start-up values written back.
void restore_system_mixer(SoundState& s, SystemMixer* mixer);

// The default key tables, overridden by the game's key file beside its data file.
Status load_sound_keys_setting(SoundState& s, const std::string& game_data_file);

// The device message shown when the sound device cannot be opened.
extern const char* const kSoundInitFailedText;

}  // namespace q
