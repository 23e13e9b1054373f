// quelon34: plays an installed game in a window, or headless on a virtual clock;
// started without a game, the game library's window.
#include <cstdio>
#include <cstring>

#include "common/game_path.h"
#include "common/log.h"
#include "common/version.h"
#include "engine/shell/command_line.h"
#include "engine/shell/program_paths.h"
#include "engine/engine_options.h"
#include "engine/resources/base_directory.h"
#include "frontend/headless/headless_runner.h"
#include "frontend/headless/movie_check_command.h"
#include "frontend/library/library.h"
#include "frontend/sdl/windowed_runner.h"
#include "platform/clock.h"
#include "platform/library_support.h"
#include "platform/sdl/box_window.h"
#include "platform/sdl/sdl_library_window.h"

namespace {

// The local wall-clock time, to the second, in the form that the library stores as a last-played
// date.
q::LibraryDate now() {
    q::SteadyClock clock;
    q::LocalDate d = clock.local_date();
    return {d.year, d.month, d.day, d.hour, d.minute, d.second};
}

// The first name that exists wins, so "quelon34-update" is preferred to "update". The names are
// appended directly, so exe_dir has to end in a separator. An empty result makes the library
// window report that there is no updater.
std::string updater_beside(const std::string& exe_dir) {
    for (const char* name : {"quelon34-update", "update"}) {
        std::string path = q::resolve_existing(exe_dir + name);
        if (!path.empty()) return path;
    }
    return {};
}

// Fills the folder, registry and save root in options from the library before either runner sees
// them; what the command line set for the start scenario and label stays.
int play_from_library(const q::LibraryContext& ctx, const std::string& name, const q::CommandLine& cl,
                      q::EngineOptions& options) {
    if (q::Status ready = q::prepare_play(ctx, name, now(), options); !ready) {
        q::log_line(ready.message());
        return 1;
    }
    if (cl.headless) return q::run_headless(cl, options);
    return q::run_windowed(options, q::ReadingOptions{cl.text_out, cl.text_out_skipped, cl.speech_log});
}

}  // namespace

// Settles which of the program's modes runs, the first match winning: a message box, help or
// version, a movie check, a library command, a named game, a headless run, then the window. A
// command line that cannot be parsed ends with status 2.
int main(int argc, char** argv) {
    // The engine shows each of its message boxes through a copy of itself.
    if (argc >= 2 && std::strcmp(argv[1], q::kBoxProgramFlag) == 0) return q::run_box_program(argc, argv);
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
    options.start_scenario = cl.start_scenario;
    options.start_label = cl.start_label;
    options.exe_dir = q::program_directory(argc > 0 ? argv[0] : nullptr);
    options.demo_dir = q::bundled_demo_directory(options.exe_dir);
    options.resources_dir = q::engine_resources_directory(options.exe_dir);

    q::LibraryContext library;
    library.list_file = q::game_list_path();
    library.data_folder = q::player_data_folder();
    library.demo_dir = options.demo_dir;
    library.updater = updater_beside(options.exe_dir);
    // Comes before the library commands, so with both given only the movies are checked.
    if (cl.check_movies)
        return q::check_movies_command(q::choose_base_directory(options.game_dir, options.exe_dir, options.demo_dir),
                                       stdout);
    if (cl.list_games) return q::list_games(library, stdout);
    if (!cl.add_dir.empty()) return q::add_game_command(library, cl.add_dir, stdout);
    if (!cl.play_name.empty()) return play_from_library(library, cl.play_name, cl, options);

    // Tested before the library window, so a headless run without a game does not open one.
    if (cl.headless) return q::run_headless(cl, options);
    const q::ReadingOptions reading{cl.text_out, cl.text_out_skipped, cl.speech_log};
    // A QUELON34.DAT in the program's own folder counts as a game, so the library opens only when
    // there is neither that file nor a game folder on the command line.
    const bool game_beside = !q::resolve_existing(options.exe_dir + "QUELON34.DAT").empty();
    if (options.game_dir.empty() && !game_beside) {
        q::SdlLibraryWindow window;
        std::string chosen;
        int status = q::run_library_window(library, window, chosen);
        // Status 0 covers both quitting and choosing a game, so the name decides: empty means
        // there is nothing to play, and the window's status becomes the program's.
        if (chosen.empty()) return status;
        return play_from_library(library, chosen, cl, options);
    }
    // A game the player cannot write to keeps its saves in the player's own folder.
    options.save_root = q::save_root_for_folder(
        library, q::choose_base_directory(options.game_dir, options.exe_dir, options.demo_dir));
    return q::run_windowed(options, reading, cl.dump_file);
}
