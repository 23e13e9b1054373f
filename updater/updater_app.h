// The updater from its start to its end, once the command line is parsed: the
// package header, the window with picture and texts, the registry lookup, the
// choice of button and the update run.
#pragma once
#include <cstdio>

#include "platform/clock.h"
#include "updater/file_replace.h"
#include "updater/front_end.h"
#include "updater/updater_options.h"

namespace q {

struct UpdaterServices {
    Clock* pace = nullptr;            // 1 ms pacing sleeps; none when null
    ReplaceHooks hooks;
    std::FILE* diagnostics = stderr;  // notes that are not message boxes
};

// Returns the exit status (UpdaterExit).
int run_updater(const UpdaterOptions& options, UpdaterFrontEnd& front_end, const UpdaterServices& services);

// The whole program: help, the single-instance rule, then run_updater.
int updater_main(const UpdaterOptions& options, UpdaterFrontEnd& front_end, const UpdaterServices& services);

}  // namespace q
