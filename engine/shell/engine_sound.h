// The engine's side of the sound subsystem: start-up's device with its message,
// the idle pass's dispatch with the engine's message boxes and close request.
#pragma once
#include "engine/sound/channel_stream.h"
#include "engine/sound/sound_service.h"

namespace q {

struct Engine;

// The channel code's view of the engine: its sound record, the engine lock and
// the user's group volumes.
SoundEnv sound_env(Engine& eng);

// Opens the sound device at the game's primary rate. On failure shows the
// device message (caption "ERROR - QUELON34.MCG") and returns false.
bool open_engine_sound(Engine& eng);

// Start-up, after the device: the system mixer takes the stored volumes, and a
// fresh system save stores the mixer's.
void start_system_mixer(Engine& eng);

// The system save's master and wave volumes become the mixer's now.
void note_engine_mixer_volumes(Engine& eng);

// The dispatch step of the idle pass (after its latch), outside the lock.
// `disc_dialog` shows the disc-error dialog (`open`) and reads its answer; without
// it a plain two-button box asks.
void dispatch_engine_sound_requests(Engine& eng, DiscAnswer (*disc_dialog)(Engine&, bool open) = nullptr);

}  // namespace q
