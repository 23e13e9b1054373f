// The updater may use the standard library's files, not the system's.
#include <unistd.h>
#include <filesystem>

#include "common/game_path.h"
#include "platform/sdl/sdl_dialog_window.h"
