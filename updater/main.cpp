// update: applies the update package appended to update.exe to the installed game.
#include <cstdio>
#include <string>

#include "common/log.h"
#include "common/version.h"
#include "platform/clock.h"
#include "platform/sdl/sdl_dialog_window.h"
#include "updater/headless_front_end.h"
#include "updater/updater_app.h"
#include "updater/updater_options.h"
#include "updater/window_front_end.h"

int main(int argc, char** argv) {
    q::Result<q::UpdaterOptions> parsed = q::parse_updater_options(argc, argv);
    if (!parsed) {
        q::log_line(parsed.message());
        q::print_updater_help(stderr);
        return q::kExitUsage;
    }
    const q::UpdaterOptions& options = *parsed;
    if (options.version) {
        std::puts(q::version_line("update").c_str());
        return 0;
    }
    q::SteadyClock clock;
    q::UpdaterServices services;
    services.pace = &clock;
    if (options.headless) {
        q::HeadlessFrontEnd front_end(stdout, stderr, options.cancel);
        return q::updater_main(options, front_end, services);
    }
    q::SdlDialogWindow window;
    q::WindowFrontEnd front_end(window);
    return q::updater_main(options, front_end, services);
}
