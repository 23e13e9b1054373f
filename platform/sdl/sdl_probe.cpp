#include "platform/sdl/sdl_probe.h"

#include <SDL.h>

namespace q {
namespace {

// Starts and stops one SDL subsystem; false with the reason when it cannot start.
bool subsystem_starts(uint32_t flag, const char* what, std::string* detail) {
    if (SDL_InitSubSystem(flag) != 0) {
        if (detail) *detail = std::string(what) + SDL_GetError();
        return false;
    }
    SDL_QuitSubSystem(flag);
    return true;
}

}  // namespace

uint32_t SdlProbe::directx_version(std::string* detail) {
    if (detail) detail->clear();
    if (!subsystem_starts(SDL_INIT_VIDEO, "cannot open the display: ", detail)) return 0;
    if (!subsystem_starts(SDL_INIT_AUDIO, "cannot open the sound system: ", detail)) return 0;
    return kAllPresent;
}

}  // namespace q
