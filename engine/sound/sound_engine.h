// The sound subsystem's place in the engine: device set-up and release, the
// idle pass's service, the tick's step, and the engine's collaborators.
#pragma once
#include "common/result.h"
#include "engine/sound/channel_stream.h"
#include "engine/sound/sound_service.h"

namespace q {

struct Engine;

// The channel code's view of the engine: the sound records, the engine lock and
// the live group volumes.
SoundEnv sound_env(Engine& eng);

// Start-up's sound set-up: opens the device at the game's primary rate. On
// failure shows the device message (caption "ERROR - QUELON34.MCG") and returns false.
bool InitSound(Engine& eng);

// The tick's sound step (inside the engine lock): ducking, then the fades.
void sound_frame_step(Engine& eng);

// The dispatch step of the idle pass (after its latch), outside the lock.
// `disc_dialog` shows the disc-error dialog (`open`) and reads its answer; without
// it a plain two-button box asks.
void dispatch_engine_sound_requests(Engine& eng, DiscAnswer (*disc_dialog)(Engine&, bool open) = nullptr);

// Every channel closed and the device released (exit).
void release_sound(Engine& eng);

// Start-up: notes the system mixer's master and wave volumes and, when the
// system save was read (not made afresh), sets them to its stored values.
void capture_system_mixer(Engine& eng);

// The master and wave volumes to store: the mixer's values now, where it has
// the control; otherwise the stored ones.
uint32_t mixer_master_to_store(Engine& eng);
uint32_t mixer_wave_to_store(Engine& eng);

// Exit, after the sound device: the mixer's start-up values written back.
void restore_system_mixer(Engine& eng);

// The default key tables, overridden by the game's key file beside its data file.
Status load_sound_keys_setting(Engine& eng);

// The device message shown when the sound device cannot be opened.
extern const char* const kSoundInitFailedText;

}  // namespace q
