// quelon34: plays an installed game in a window, or headless on a virtual clock.
#include <cstdio>

#include "common/log.h"
#include "common/version.h"
#include "engine/shell/command_line.h"
#include "engine/shell/program_paths.h"
#include "engine/engine_options.h"
#include "frontend/headless/headless_runner.h"
#include "frontend/sdl/windowed_runner.h"

int main(int argc, char** argv) {
    q::CommandLine cl;
    if (q::Status parsed = q::parse_command_line(argc, argv, cl); !parsed) {
        q::log_line(parsed.message());
        q::log_text("(quelon34 --help shows the options)");
        return 2;
    }
    if (cl.help) {
        std::fputs(q::usage_text(), stdout);
        return 0;
    }
    if (cl.version) {
        std::puts(q::version_line("quelon34").c_str());
        return 0;
    }
    q::EngineOptions options;
    options.game_dir = cl.game_dir;
    options.registry_file = cl.registry_file;
    options.site_url = cl.site_url;
    options.exe_dir = q::program_directory(argc > 0 ? argv[0] : nullptr);
    options.demo_dir = q::bundled_demo_directory(options.exe_dir);
    options.resources_dir = q::engine_resources_directory(options.exe_dir);
    if (cl.headless) return q::run_headless(cl, options);
    return q::run_windowed(options, q::ReadingOptions{cl.text_out, cl.text_out_skipped, cl.speech_log});
}
