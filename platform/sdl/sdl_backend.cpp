/*
 * Builds the SDL implementations of the platform services as one block and hands out references to
 * them through the general interfaces.
 */
#include "platform/sdl/sdl_backend.h"

#include "platform/fonts/freetype_font_service.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_boxes.h"
#include "platform/sdl/sdl_movie_player.h"
#include "platform/sdl/sdl_probe.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/stop_signals.h"

namespace q {

// Members are built top down and destroyed in reverse, so the window exists before boxes and
// movies receive it and outlives both. Reordering the members would break that.
struct SdlBackend::Parts {
    StopSignals stop_signals;  // first: blocked before any thread starts
    SdlWindow window{SdlWindowOptions{.stop_signals = &stop_signals}};
    SdlBoxes boxes{&window};
    SdlProbe probe;
    SteadyClock clock;
    std::unique_ptr<FontService> fonts = make_freetype_font_service();
    SdlMoviePlayer movies{window};
    SdlAudio audio;
};

SdlBackend::SdlBackend() : parts_(std::make_unique<Parts>()) {}
SdlBackend::~SdlBackend() = default;

Window& SdlBackend::window() { return parts_->window; }
MessageBoxes& SdlBackend::boxes() { return parts_->boxes; }
Probe& SdlBackend::probe() { return parts_->probe; }
Clock& SdlBackend::clock() { return parts_->clock; }
FontService& SdlBackend::fonts() { return *parts_->fonts; }
MoviePlayer& SdlBackend::movies() { return parts_->movies; }
AudioOutput& SdlBackend::audio() { return parts_->audio; }

}  // namespace q
