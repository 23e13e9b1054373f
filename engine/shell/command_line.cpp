/*
 * Turns the program's arguments into a CommandLine and refuses combinations that do not go
 * together. parse_command_line matches plain flags itself and sends the rest through
 * kValueOptions, whose apply functions check a value and store it. Rules between options wait
 * until the loop is done, so the order of options does not matter to them. The first problem ends
 * parsing with an error, and the result may then be partly filled. The help text is separate from
 * the table, so a new option has to be added to both.
 */
#include "engine/shell/command_line.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace q {
namespace {

// Reads a whole decimal number that fits 32 bits. from_chars takes no sign or leading space and
// reports overflow, and the end check refuses trailing text: 12x fails, although out has then
// become 12.
bool parse_ms(std::string_view text, uint32_t& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The same whole-string check as parse_ms over 64 bits, but 0 is refused too.
bool parse_count(std::string_view text, uint64_t& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out > 0;
}

bool parse_screenshot(std::string_view text, ScreenshotRequest& out) {
    // The first colon splits, so the file name may hold more of them: 500:a:b.png gives 500 and
    // a:b.png. Without a colon, or with nothing after it, the request is refused; an empty time is
    // refused by parse_ms.
    size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon + 1 >= text.size()) return false;
    if (!parse_ms(text.substr(0, colon), out.ms)) return false;
    out.file = std::string(text.substr(colon + 1));
    return true;
}

// Options that take a value: the option's name and where the value goes.
struct ValueOption {
    const char* name;
    // Returns false for a refused value, which it may have stored already, so the result counts
    // only after parsing succeeds.
    bool (*apply)(std::string_view value, CommandLine& out);
};

// Text options refuse an empty value because the checks after the loop read an empty string as the
// option not being given. --until has a separate flag instead, as 0 is a valid time. Repeating an
// option keeps the last value, except for --screenshot and --text-out, which collect theirs.
constexpr ValueOption kValueOptions[] = {
    {"--game", [](std::string_view v, CommandLine& o) { o.game_dir = std::string(v); return !v.empty(); }},
    {"--registry", [](std::string_view v, CommandLine& o) { o.registry_file = std::string(v); return !v.empty(); }},
    {"--site-url", [](std::string_view v, CommandLine& o) { o.site_url = std::string(v); return !v.empty(); }},
    {"--events", [](std::string_view v, CommandLine& o) { o.events_file = std::string(v); return !v.empty(); }},
    {"--until", [](std::string_view v, CommandLine& o) { o.has_until = true; return parse_ms(v, o.until_ms); }},
    {"--screenshot",
     [](std::string_view v, CommandLine& o) {
         ScreenshotRequest r;
         // Parsed into a local first, so a refused request does not join the list.
         if (!parse_screenshot(v, r)) return false;
         o.screenshots.push_back(r);
         return true;
     }},
    {"--dump", [](std::string_view v, CommandLine& o) { o.dump_file = std::string(v); return !v.empty(); }},
    {"--audio", [](std::string_view v, CommandLine& o) { o.audio_file = std::string(v); return !v.empty(); }},
    {"--save-dir", [](std::string_view v, CommandLine& o) { o.save_dir = std::string(v); return !v.empty(); }},
    {"--text-out",
     [](std::string_view v, CommandLine& o) {
         Result<TextTarget> t = parse_text_target(v);
         if (!t) return false;
         o.text_out.push_back(*t);
         return true;
     }},
    {"--speech-log", [](std::string_view v, CommandLine& o) { o.speech_log = std::string(v); return !v.empty(); }},
    {"--add", [](std::string_view v, CommandLine& o) { o.add_dir = std::string(v); return !v.empty(); }},
    {"--play", [](std::string_view v, CommandLine& o) { o.play_name = std::string(v); return !v.empty(); }},
    {"--start",
     [](std::string_view v, CommandLine& o) {
         // 3:intro gives scenario 3 and label intro. A bare 3 has no colon, so substr takes the
         // whole text and the label stays empty. 3: is refused, because a colon has to be followed
         // by a label.
         const size_t colon = v.find(':');
         const std::string_view number = v.substr(0, colon);
         uint32_t n = 0;
         // Scenario numbers stop at 65535, so 65536 is refused although it fits 32 bits.
         if (!parse_ms(number, n) || n > 0xFFFF) return false;
         o.start_scenario = int(n);
         o.start_label = colon == std::string_view::npos ? std::string() : std::string(v.substr(colon + 1));
         return colon == std::string_view::npos || !o.start_label.empty();
     }},
    {"--max-ticks",
     [](std::string_view v, CommandLine& o) { o.has_max_ticks = true; return parse_count(v, o.max_ticks); }},
};

const ValueOption* find_value_option(std::string_view name) {
    for (const ValueOption& o : kValueOptions)
        if (name == o.name) return &o;
    return nullptr;
}

}  // namespace

// Reading starts at 1 to pass over the program name. --help and --version only set flags and
// reading goes on, so a bad option after them still gives an error; acting on the flags is left to
// the caller.
Status parse_command_line(int argc, char** argv, CommandLine& out) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            out.help = true;
            continue;
        }
        if (arg == "--version") {
            out.version = true;
            continue;
        }
        if (arg == "--headless") {
            out.headless = true;
            continue;
        }
        if (arg == "--text-out-skipped") {
            out.text_out_skipped = true;
            continue;
        }
        if (arg == "--list") {
            out.list_games = true;
            continue;
        }
        if (arg == "--check-movies") {
            out.check_movies = true;
            continue;
        }
        // Only arguments that matched no flag get here, so --headless=1 is looked up as a value
        // option and refused as unknown.
        std::string_view name = arg, value;
        bool inline_value = false;
        // The first equals sign splits, so --game=a=b gives the value a=b.
        if (size_t eq = arg.find('='); eq != std::string_view::npos && arg.starts_with("--")) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inline_value = true;
        }
        const ValueOption* opt = find_value_option(name);
        if (!opt)
            return Error{"unknown option '" + std::string(arg) + "'"};
        // inline_value tells --dump= from --dump: the first has an empty value, which apply
        // refuses, and only the second takes the next argument.
        if (!inline_value) {
            if (i + 1 >= argc)
                return Error{"option " + std::string(name) + " needs a value"};
            // The next argument is taken as it stands, even one that starts with dashes, and the
            // extra step keeps the loop from reading it as an option.
            value = argv[++i];
        }
        // apply answers only yes or no, so the target is parsed here for its error text and again
        // in its table entry to be stored.
        if (name == "--text-out") {
            // The reason a target is refused (a WebSocket off the loopback address, ...).
            if (Result<TextTarget> t = parse_text_target(value); !t) return Error{"--text-out " + t.message()};
        }
        if (!opt->apply(value, out))
            return Error{"bad value '" + std::string(value) + "' for " + std::string(name)};
    }
    // Checked after the loop so that --headless may come last. has_until is tested rather than
    // until_ms because --until 0 counts as given. --dump, --start, --text-out and --speech-log are
    // absent since they work in a window too.
    if (!out.headless && (!out.events_file.empty() || out.has_until || !out.screenshots.empty() ||
                          !out.audio_file.empty() || !out.save_dir.empty() || out.has_max_ticks))
        return Error{"--events, --until, --screenshot, --audio, --save-dir and --max-ticks need --headless"};
    // Counts kinds, not uses: --add given twice counts 1 and the last folder wins, while --list
    // with --play makes 2 and is refused.
    const int library_uses = int(out.list_games) + int(!out.add_dir.empty()) + int(!out.play_name.empty());
    if (library_uses > 1) return Error{"--list, --add and --play go one at a time"};
    if (library_uses > 0 && !out.game_dir.empty()) return Error{"--list, --add and --play do not take --game"};
    // --play is left out here because it does run a game, with or without a window.
    if ((out.list_games || !out.add_dir.empty()) && out.headless) return Error{"--list and --add do not run a game"};
    // Options that need --headless are ruled out as well: without it they failed the first check,
    // and with it they fail here.
    if (out.check_movies && (out.headless || library_uses > 0))
        return Error{"--check-movies looks at a game's movies without running it: give it only --game"};
    return {};
}

// Returns one string literal, so the caller frees nothing. The --max-ticks default quoted in it is
// not set by the parser, which leaves max_ticks alone when the option is absent, so the text has
// to be kept in step with the real default.
const char* usage_text() {
    return "usage: quelon34 [--game DIR] [--registry FILE] [--site-url ADDRESS] [--text-out TARGET]...\n"
           "                [--text-out-skipped] [--speech-log FILE] [--start SCENARIO[:LABEL]]\n"
           "                [--dump FILE.json]\n"
           "       quelon34 --list | --add DIR | --play NAME\n"
           "       quelon34 --check-movies [--game DIR]\n"
           "       quelon34 --headless [--game DIR] [--registry FILE] [--events FILE] [--until MS]\n"
           "                [--screenshot MS:FILE.png]... [--dump FILE.json] [--audio FILE.wav]\n"
           "                [--save-dir DIR] [--max-ticks N] [--text-out TARGET]... [--speech-log FILE]\n"
           "                [--start SCENARIO[:LABEL]]\n"
           "\n"
           "Plays an installed game. Without --game the engine plays the game beside its own\n"
           "program file (QUELON34.DAT there); without one it opens the game library, a\n"
           "window listing the player's games (headless runs play the bundled demo).\n"
           "\n"
           "  --game DIR            the game's disc-0 folder (holding QUELON34.DAT)\n"
           "  --registry FILE       the registry file (REGEDIT4 text) with the install paths\n"
           "  --site-url ADDRESS    the maker's web site, which the option dialog's banner opens\n"
           "                        (http, https or file; default: the game's site/index.html)\n"
           "  --text-out TARGET     hand out each page's text as it is shown (repeatable): stdout\n"
           "                        (a line each), clipboard, ws://127.0.0.1:PORT (a WebSocket\n"
           "                        server, a JSON message each) or FILE.jsonl (a JSON object\n"
           "                        per line, appended); the window remembers the choice\n"
           "  --text-out-skipped    also the pages passed while fast-forwarding\n"
           "  --speech-log FILE     read the game aloud (self-voicing; the V key toggles it) and\n"
           "                        write what is said to FILE, one line each\n"
           "  --start N[:LABEL]     start the story in scenario N (SEEN000N.TXT), at LABEL of its\n"
           "                        source when given (from SEEN000N.LBL, which qtool build writes);\n"
           "                        refused at start-up when either is not there\n"
           "  --headless            run without a window on a virtual clock (deterministic)\n"
           "  --events FILE         timed input for a headless run, one event per line\n"
           "  --until MS            stop a headless run at this virtual time\n"
           "  --screenshot MS:FILE  write what the game area shows at MS as a PNG (repeatable)\n"
           "  --dump FILE           write the engine state at the end as JSON; in a window,\n"
           "                        write it whenever the process gets SIGUSR1 (for tests)\n"
           "  --audio FILE          write the mixed sound output as WAV\n"
           "  --save-dir DIR        headless: keep the save files of disc N in DIR/N/ (default: a\n"
           "                        fresh temporary folder, so that every run starts alike)\n"
           "  --max-ticks N         headless: end as a runaway (status 6) once the scripts do N\n"
           "                        commands' work without any context waiting; a scenario load\n"
           "                        counts 100 commands (default 2000000, seconds of work)\n"
           "  --list                list the games of the library: name, title, folder, when\n"
           "                        last played and the newest save\n"
           "  --add DIR             add the game in DIR (its disc-0 folder or the install root\n"
           "                        holding 0/) to the library; a folder that is not a game\n"
           "                        is refused with the reason\n"
           "  --play NAME           play the library's game NAME (with --headless too)\n"
           "  --check-movies        say for each file of the game's movie folder (Mov) what it is\n"
           "                        made of and whether it plays, or why not; exit status 1 when\n"
           "                        one cannot be played\n"
           "  --version             show the version and the revision it was built from\n"
           "  --help                show this text\n"
           "\n"
           "Exit status: 0 when the game ended or a headless run ended as asked; 1 when\n"
           "another copy of the game runs (windowed); 2 for a bad command line or events\n"
           "file; 4 (windowed) when there is no display or sound system. Headless runs\n"
           "also end with 3 for an error of the run itself (a box asked twice unanswered,\n"
           "no end within 10 minutes without --until, a file not written), 4 when the game\n"
           "did not start (game folder, game data file, registry entries or system image\n"
           "missing or broken), 5 when a script stopped on bad data, 6 for a runaway script\n"
           "that never waits, 7 when the game closed after an error box (a picture, save\n"
           "or other file it needs missing or broken; the dump's exit is \"fatal box\");\n"
           "the dump and the screenshots are written in every case.\n"
           "\n"
           "The library is kept in $XDG_CONFIG_HOME/quelon34/games.toml (~/.config/...). A\n"
           "game whose SAV folder the player cannot write, such as the installed demo, keeps\n"
           "its saves in $XDG_DATA_HOME/quelon34/saves/ (~/.local/share/...).\n";
}

}  // namespace q
