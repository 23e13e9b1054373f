/*
 * Prints a pointer to --headless on stderr and returns 2, ignoring its options.
 */
#include "engine/shell/windowed_runner.h"

#include <cstdio>

namespace q {

int run_windowed(const EngineOptions&) {
    std::fprintf(stderr, "quelon34: the window backend is not part of this build yet; use --headless\n");
    return 2;
}

}  // namespace q
