// The main thread's side of the request protocol: the latch inside the engine
// lock, the dispatch outside it, and the start-failure handling.
#pragma once
#include <cstdint>

#include "common/report_log.h"
#include "engine/sound/channel_stream.h"
#include "engine/sound/sound_state.h"

namespace q {

// Latch (call inside the engine lock): for each channel not busy, every set
// request becomes pending and the channel busy; the voice-started flag becomes
// a duck request. True when anything was latched.
bool latch_sound_requests(SoundState& s);

// The disc-error dialog's answer as the dispatch sees it.
enum class DiscAnswer : uint8_t { Waiting, Retry, Quit };

// What a start failure needs from outside the sound subsystem.
struct StartFailureHooks {
    void* context = nullptr;
    // A message box with the failed start's text (caption "QUELON34").
    void (*show_error)(void* context, const char* text) = nullptr;
    // The disc-error dialog: `open` asks for it to be shown (a failure has just
    // happened); later calls read the answer, Waiting until the player chose.
    // While it waits the channel's request stays pending and the next passes
    // ask again instead of starting the channel.
    DiscAnswer (*ask_disc)(void* context, bool open) = nullptr;
    // The player gave up at the disc-error dialog: the engine quits.
    void (*quit)(void* context) = nullptr;
    bool voices_installed = false;
    // Where a failed start's reason is told (stderr and the dump); the box and the
    // disc-error dialog name only the file.
    ReportLog* reports = nullptr;
};

// Dispatch (outside the lock): the handlers of every pending request, channels
// 0-19 in turn, in the fixed order. `tick_time` starts the fades.
void dispatch_sound_requests(SoundEnv env, uint32_t tick_time, const StartFailureHooks& hooks);

// The failed start's message: "Error : DirectSound : %sの演奏に失敗しました｡".
std::string start_failure_text(const char* path);

}  // namespace q
