// The sdl backend's services bundled for a program, without exposing SDL.
#pragma once
#include <memory>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/font_service.h"
#include "platform/message_box.h"
#include "platform/movie_player.h"
#include "platform/probe.h"
#include "platform/window.h"

namespace q {

// Owns the services behind a pointer to an incomplete type and lends them out by reference; a
// reference is valid only while this object lives.
class SdlBackend {
public:
    SdlBackend();
    // Defined in the source, since unique_ptr needs the complete Parts to delete it.
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    Window& window();
    MessageBoxes& boxes();
    Probe& probe();
    Clock& clock();
    FontService& fonts();
    MoviePlayer& movies();
    AudioOutput& audio();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace q
