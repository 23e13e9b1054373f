// Whether a window manager looks after the window: without one (a bare X
// server such as Xvfb) nothing answers the request for a full-screen window,
// and the window has to be sized to the desktop by the program itself.
#pragma once
#include <SDL.h>

namespace q {

// True unless the window is on X11 and no window manager has announced itself
// on the root window (_NET_SUPPORTING_WM_CHECK).
bool window_manager_present(SDL_Window* window);

}  // namespace q
