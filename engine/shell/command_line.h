// The engine's command-line options.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"
#include "platform/reading_prefs.h"

namespace q {

struct ScreenshotRequest {
    uint32_t ms = 0;
    std::string file;
};

struct CommandLine {
    bool help = false;
    bool version = false;  // --version
    bool headless = false;
    std::string game_dir;
    std::string registry_file;
    std::string site_url;  // the maker's web site, opened by the version page's banner
    std::string events_file;
    bool has_until = false;
    uint32_t until_ms = 0;
    std::vector<ScreenshotRequest> screenshots;
    std::string dump_file;
    std::string audio_file;
    std::string save_dir;  // headless: where saves go; empty: a fresh temporary folder
    // Headless: a run whose scripts do this much work (commands, a scenario load
    // counting kScenarioLoadWork) without any context waiting ends as a runaway.
    uint64_t max_ticks = 2'000'000;
    bool has_max_ticks = false;
    // The text stream's outputs (--text-out, repeatable), pages passed while
    // fast-forwarding too (--text-out-skipped), and self-voicing's log.
    std::vector<TextTarget> text_out;
    bool text_out_skipped = false;
    std::string speech_log;
    // The game library: list the games, add a game's folder, play a listed game.
    bool list_games = false;  // --list
    bool check_movies = false;  // --check-movies
    std::string add_dir;      // --add DIR
    std::string play_name;    // --play NAME
    // --start SCENARIO[:LABEL]: where the main context starts; -1 for the title.
    int start_scenario = -1;
    std::string start_label;
};

// Parses argv; fails with a message for an unknown option or a bad value.
Status parse_command_line(int argc, char** argv, CommandLine& out);

const char* usage_text();

}  // namespace q
