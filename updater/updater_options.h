// The updater's command line.
#pragma once
#include <cstdio>
#include <string>

#include "common/result.h"

namespace q {

struct UpdaterOptions {
    std::string package_path = "update.exe";  // in the current directory unless named
    std::string registry;                     // --registry FILE
    bool headless = false;
    bool cancel = false;
    bool help = false;
    bool version = false;  // --version
};

// Exit statuses of `update`.
enum UpdaterExit : int {
    kExitCompleted = 0,     // the update ran to its completion message
    kExitFailed = 1,        // the package could not be read, or an entry failed
    kExitUsage = 2,         // bad command line
    kExitNotRun = 3,        // cancelled, closed, or the game is not installed
    kExitOtherRunning = 4,  // another copy holds the single-instance lock (headless)
};

// The options, or an error on an unknown option or a missing argument.
Result<UpdaterOptions> parse_updater_options(int argc, char** argv);

void print_updater_help(std::FILE* out);

}  // namespace q
