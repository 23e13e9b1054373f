/*
 * Fetches the title or icon-name property through Xlib and converts it to UTF-8; a build without
 * Xlib gives an empty string.
 */
#include "platform/x11_text_property.h"

#include <SDL_syswm.h>

#if __has_include(<X11/Xlib.h>) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#define QUELON_TEST_X11 1
#endif

namespace q::test {

std::string legacy_title(SDL_Window* window, bool icon) {
#if defined(QUELON_TEST_X11)
    SDL_SysWMinfo info;
    // SDL refuses the query below unless the caller's version is filled in first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return "";
    XTextProperty prop{};
    if (!(icon ? XGetWMIconName : XGetWMName)(info.info.x11.display, info.info.x11.window, &prop)) return "(none)";
    char** list = nullptr;
    int count = 0;
    std::string text = "(undecodable)";
    // A positive result counts unconvertible characters, so a partly decoded title also stays
    // "(undecodable)".
    if (Xutf8TextPropertyToTextList(info.info.x11.display, &prop, &list, &count) == Success && count == 1)
        text = list[0];
    if (list) XFreeStringList(list);
    XFree(prop.value);
    return text;
#else
    (void)window, (void)icon;
    return "";
#endif
}

}  // namespace q::test
