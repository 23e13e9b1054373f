// What SDL leaves undone for a window on X11: the legacy title properties in a
// form every reader decodes, the owner of a box, the window's own id. Each does
// nothing on other video drivers.
#pragma once
#include <SDL.h>

#include <cstdint>

namespace q {

// WM_NAME and WM_ICON_NAME as the ICCCM asks: STRING when the title is Latin-1,
// else COMPOUND_TEXT. (SDL writes them as raw bytes of the locale's encoding
// marked STRING, which reads as mojibake wherever the title is not ASCII.)
// Call after SDL_SetWindowTitle, which rewrites them.
void set_legacy_title(SDL_Window* window, const char* utf8);

// The X window id, 0 when the window is not on X11.
uint64_t x11_window_id(SDL_Window* window);

// Marks `window` as a transient of the X window `owner` (another program's
// window as well), so that window managers keep it above its owner.
void set_transient_for(SDL_Window* window, uint64_t owner);

}  // namespace q
