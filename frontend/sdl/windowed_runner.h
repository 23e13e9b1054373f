// Normal play: the sdl backend, the threaded driver and the message loop.
#pragma once
#include <string>
#include <vector>

#include "platform/reading_prefs.h"

namespace q {

struct EngineOptions;

// What the command line asks of the text stream and self-voicing.
struct ReadingOptions {
    std::vector<TextTarget> text_out;  // replaces the remembered outputs (and turns the stream on)
    bool text_out_skipped = false;
    std::string speech_log;            // self-voicing on, and its log
};

// Returns the process exit status: 0 after the game ended or start-up failed
// with its message, 1 when another copy runs, kExitNoDevices without a display.
// With `dump_file`, SIGUSR1 writes the state dump there (see window_dump.h).
int run_windowed(const EngineOptions& options, const ReadingOptions& reading, const std::string& dump_file = {});

// The status when there is no display or sound system to play on: nothing could
// be shown, so the terminal user learns it from the status and the stderr line.
inline constexpr int kExitNoDevices = 4;

}  // namespace q
