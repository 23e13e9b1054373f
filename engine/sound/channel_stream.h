// One channel's stream: start (open the file, create the buffer, start the
// thread or the stepped run), the channel step that refills blocks behind the
// play cursor, and close. The same step runs on the channel's own thread or from
// the deterministic driver.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>

#include "common/result.h"
#include "engine/sound/sound_state.h"

namespace q {

// What the channel code needs besides its own records.
struct SoundEnv {
    SoundState& s;
    std::recursive_mutex& lock;   // the engine lock
    GroupVolumes volumes;         // the live group volumes
};

// Start: open the channel's path, create its buffer of four one-second blocks,
// set its volume, fill block 0 and play. `loop` and `wait` are the request's.
Status start_channel(SoundEnv env, int channel, bool loop, bool wait);

// Close: stop and release everything; a channel without a buffer only has its
// flags cleared. Waits for the channel's thread.
void close_channel(SoundEnv env, int channel);
void close_all_channels(SoundEnv env);

// The game thread's close of every channel, under the engine lock (a load, the
// return to the title): each is silent and stopped at once, its fades and waits
// end, the requests posted before it are dropped and its run is told to end;
// the main thread's next pass waits for the run and gives the buffer back. (A
// channel's thread may itself wait for the engine lock, so the game thread,
// which holds it, does not wait for the thread.)
void close_all_channels_at_once(SoundState& s);

// One step of a playing channel (after its 10 ms sleep). False once the channel's
// run has ended (it posted its stop or was told to stop).
bool channel_step(SoundEnv env, int channel);

// The deterministic driver: every channel that runs stepped gets its steps due
// by `now_ms` (one per 10 ms since its start).
void step_sound_channels(SoundEnv env, uint32_t now_ms);

// Fills block `block` (0-3) of the channel's buffer.
void fill_block(SoundEnv env, int channel, int block);

}  // namespace q
