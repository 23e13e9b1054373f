// Reading a window's legacy title back as an X client that follows the ICCCM
// decodes it (xprop, older window managers and taskbars). Kept apart from the
// tests: Xlib's macros clash with the project's and gtest's names.
#pragma once
#include <SDL.h>

#include <string>

namespace q::test {

// WM_NAME (or WM_ICON_NAME) decoded to UTF-8; empty when the window is not on
// X11, "(none)" when the property is missing, "(undecodable)" when it cannot be read.
std::string legacy_title(SDL_Window* window, bool icon = false);

}  // namespace q::test
