// An engine file that reaches past the platform: a library header, a backend,
// a frontend, a file stream and a file opened by name.
#include <SDL.h>
#include <cstdint>
#include <fstream>

#include "engine/text/text_state.h"
#include "frontend/headless/state_dump.h"
#include "platform/headless/headless_window.h"
#include "platform/window.h"

// fopen( in a comment is fine
static FILE* open_it() { return std::fopen("QUELON34.DAT", "rb"); }
