// A program's main file picks its backend.
#include "platform/sdl/sdl_dialog_window.h"
