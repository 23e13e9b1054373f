/*
 * Reaches past SDL to Xlib for a window that SDL created. x11_of gets the display and the window
 * id out of SDL, and the three public functions go through it first, so a null window or another
 * video driver ends the call before any X request. Built without X11 support, the same functions
 * have empty bodies, and callers need no conditions of their own.
 */
#include "platform/sdl/x11_window.h"

#include <SDL_syswm.h>

#if defined(QUELON_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#define QUELON_X11_WINDOWS 1
#endif

namespace q {

#if defined(QUELON_X11_WINDOWS)
namespace {

bool x11_of(SDL_Window* window, Display*& display, Window& xwindow) {
    SDL_SysWMinfo info;
    // SDL reads the version before it fills in the rest, so it has to be set before the call.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return display && xwindow;
}

}  // namespace

void set_legacy_title(SDL_Window* window, const char* utf8) {
    Display* display;
    Window xwindow;
    if (!utf8 || !x11_of(window, display, xwindow)) return;
    char* list[] = {const_cast<char*>(utf8)};
    XTextProperty text{};
    // XStdICCTextStyle: STRING for Latin-1 text, COMPOUND_TEXT otherwise.
    if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &text) < Success) return;
    // Reached on a positive result too: that counts the characters that could not be converted,
    // and the property is still filled in.
    XSetWMName(display, xwindow, &text);
    XSetWMIconName(display, xwindow, &text);
    XFree(text.value);
    // Xlib holds requests in a buffer; without the flush the title could wait there until some
    // later call.
    XFlush(display);
}

uint64_t x11_window_id(SDL_Window* window) {
    Display* display;
    Window xwindow;
    return x11_of(window, display, xwindow) ? uint64_t(xwindow) : 0;
}

void set_transient_for(SDL_Window* window, uint64_t owner) {
    Display* display;
    Window xwindow;
    if (!owner || !x11_of(window, display, xwindow)) return;
    XSetTransientForHint(display, xwindow, Window(owner));
    XFlush(display);
}

#else

void set_legacy_title(SDL_Window*, const char*) {}
uint64_t x11_window_id(SDL_Window*) { return 0; }
void set_transient_for(SDL_Window*, uint64_t) {}

#endif

}  // namespace q
