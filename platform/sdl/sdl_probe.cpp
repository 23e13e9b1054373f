#include "platform/sdl/sdl_probe.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace q {
namespace {

// Starts and stops one SDL subsystem; false with the reason when it cannot start.
bool subsystem_starts(uint32_t flag, const char* what, std::string* detail) {
    if (SDL_InitSubSystem(flag) != 0) {
        if (detail) *detail = std::string(what) + SDL_GetError();
        return false;
    }
    return true;
}

// SDL falls back to drivers that show nothing when there is no display; they
// count as a display only when the user asked for them.
bool invisible_driver_not_asked_for() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "offscreen") && std::strcmp(driver, "dummy"))) return false;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return !asked || !*asked;
}

bool video_starts(std::string* detail) {
    if (!subsystem_starts(SDL_INIT_VIDEO, "cannot open the display: ", detail)) return false;
    bool invisible = invisible_driver_not_asked_for();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (invisible && detail) *detail = "no display: set DISPLAY (or WAYLAND_DISPLAY), or use --headless";
    return !invisible;
}

}  // namespace

uint32_t SdlProbe::directx_version(std::string* detail) {
    if (detail) detail->clear();
    if (!video_starts(detail)) return 0;
    if (!subsystem_starts(SDL_INIT_AUDIO, "cannot open the sound system: ", detail)) return 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return kAllPresent;
}

}  // namespace q
