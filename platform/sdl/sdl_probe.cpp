#include "platform/sdl/sdl_probe.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace q {
namespace {

// Starts one SDL subsystem; the reason when it cannot start.
Status subsystem_starts(uint32_t flag, const char* what) {
    if (SDL_InitSubSystem(flag) != 0) return Error{std::string(what) + SDL_GetError()};
    return {};
}

// Which display could not be opened, or that none is set.
std::string no_display_text() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x && *x) || (wayland && *wayland)) {
        std::string names = x && *x ? std::string("DISPLAY=") + x : std::string();
        if (wayland && *wayland) names += (names.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") + wayland;
        return "no display: cannot open " + names + " (is its server running?), or use --headless";
    }
    return std::string(kNoDisplayText) + ", or use --headless";
}

}  // namespace

// SDL falls back to drivers that show nothing when there is no display; they
// count as a display only when the user asked for them.
bool sdl_video_shows_nothing() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "offscreen") && std::strcmp(driver, "dummy"))) return false;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return !asked || !*asked;
}

Status display_opens() {
    if (Status started = subsystem_starts(SDL_INIT_VIDEO, "cannot open the display: "); !started) return started;
    bool invisible = sdl_video_shows_nothing();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (invisible) return Error{no_display_text()};
    return {};
}

Result<uint32_t> SdlProbe::directx_version() {
    if (Status video = display_opens(); !video) return video.error();
    if (Status audio = subsystem_starts(SDL_INIT_AUDIO, "cannot open the sound system: "); !audio)
        return audio.error();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return kAllPresent;
}

}  // namespace q
