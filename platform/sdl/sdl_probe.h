// The presence probe on SDL: 0x801 when video and audio start, else 0 with the reason.
#pragma once
#include "platform/probe.h"

namespace q {

// With SDL's video started: true when SDL fell back to a driver that shows
// nothing (offscreen, dummy) without the user asking for it by SDL_VIDEODRIVER,
// that is, when there is no display to show a window on.
bool sdl_video_shows_nothing();

// The line a program without a display says.
constexpr const char* kNoDisplayText = "no display: set DISPLAY (or WAYLAND_DISPLAY)";

// Whether SDL can open a display that the player sees; the reason, in one
// line, when it cannot (naming the display that was set but does not answer).
Status display_opens();

class SdlProbe final : public Probe {
public:
    static constexpr uint32_t kAllPresent = 0x801;
    Result<uint32_t> directx_version() override;
};

}  // namespace q
