// The services the engine uses in place of the operating system's, bundled.
// The engine sees only these interfaces; a backend (sdl or headless) fills them.
#pragma once
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/font_service.h"
#include "platform/message_box.h"
#include "platform/movie_player.h"
#include "platform/probe.h"
#include "platform/reading.h"
#include "platform/system_mixer.h"
#include "platform/window.h"

namespace q {

struct Platform {
    Clock* clock = nullptr;          // time as the game thread sees it (reads and sleeps)
    Clock* main_clock = nullptr;     // time as the main thread sees it
    Window* window = nullptr;
    MessageBoxes* boxes = nullptr;
    Probe* probe = nullptr;
    FontService* fonts = nullptr;    // faces and glyph drawing
    MoviePlayer* movies = nullptr;   // movie playback over the client area
    AudioOutput* audio = nullptr;    // the sound device (opened by start-up)
    SystemMixer* mixer = nullptr;    // the system volume controls; null for none
    Reading* reading = nullptr;      // the text outputs and the voice; null for none
};

}  // namespace q
