// qtool build: a game's sources (as `qtool new` lays them out) into an
// installed game tree: disc folder 0, the CD folder and the registry file.
// Each output is made again only when it is missing or older than one of its
// sources, so that a second build with nothing changed writes nothing.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/game_path.h"
#include "common/key_file.h"
#include "common/log.h"
#include "engine/sound/sound_keys.h"
#include "engine/text/text_key.h"
#include "platform/movie/movie_decoder.h"
#include "tools/build_sources.h"
#include "tools/commands.h"
#include "tools/options.h"

namespace q::tool {
namespace {

namespace fs = std::filesystem;

constexpr OptionDef kOptions[] = {
    {"-o", 1, "INSTALL", "the install tree to write (default DIR/install)"},
};
constexpr CommandDef kCommand{
    "qtool build DIR",
    "Builds the game whose sources are in DIR into INSTALL (DIR/install unless -o):\n"
    "  DIR/game.toml             -> INSTALL/0/QUELON34.DAT\n"
    "  DIR/system.png            -> INSTALL/0/QUELON34.MCG\n"
    "  DIR/game.key              -> INSTALL/0/QUELON34.KEY (the text key and sound\n"
    "                               key tables everything below is built with)\n"
    "  DIR/story.src             -> INSTALL/0/TXT/SEEN0000.TXT (the title scenario)\n"
    "  DIR/seenNNNN.src          -> INSTALL/0/TXT/SEENNNNN.TXT, and SEENNNNN.LBL with\n"
    "                               its labels (for quelon34 --start N:LABEL)\n"
    "  DIR/pictures/X.png        -> INSTALL/0/MCG/X.mcg\n"
    "  DIR/masks/X.png           -> INSTALL/0/MSK/X.msk (from the grey level)\n"
    "  DIR/sounds/effect/X.wav   -> INSTALL/0/MSE/X.MSE\n"
    "  DIR/sounds/voice/X.wav    -> INSTALL/CD/KOE/X.KOE\n"
    "  DIR/sounds/bgm/X.wav      -> INSTALL/CD/BGM/X.BGM\n"
    "  DIR/movies/X.mpg|avi|...  -> INSTALL/0/Mov/X.mpg|avi|... (checked as the\n"
    "                               engine opens movies, then copied)\n"
    "  DIR/cursor/*.png          -> INSTALL/0/CUR/QUELON32.ANI (the frames in the\n"
    "                               order of their names; cursor/cursor.txt holds\n"
    "                               rate = MS and hotspot = X,Y)\n"
    "and the disc folder INSTALL/CD with its identity file, and\n"
    "INSTALL/registry.reg with the install paths. An output newer than its sources\n"
    "is left alone; a build with nothing to do says so.\n",
    kOptions, 1, 1};

using Command = int (*)(int, char**);

// Runs a qtool command in this process with the given arguments.
int run(Command command, const std::vector<std::string>& args) {
    // Commands take char** as main does, so they get pointers into private, writable copies. The
    // copies are complete before the first pointer is taken and live until the command returns.
    std::vector<std::string> owned(args);
    std::vector<char*> argv;
    for (std::string& a : owned) argv.push_back(a.data());
    // The closing null follows the convention of main's argv and is not counted in the argc passed
    // below.
    argv.push_back(nullptr);
    return command(int(owned.size()), argv.data());
}

// What the steps share during one build. The paths and has_keys are set by build_game before the
// first step and only read afterwards; the three counters are changed by progress alone.
struct Build {
    fs::path src, install, disc0;
    bool has_keys = false;  // DIR/game.key: the game's own keys
    int written = 0, fresh = 0;
    int step = 0;
};

// Has to equal the number of entries in the step list in build_game, or the last line would not
// read "[11/11]".
constexpr int kSteps = 11;

// "[3/11] scenarios: 6 built, 2 up to date"
void progress(Build& b, const char* what, int built, int fresh, const std::string& more = "") {
    // The step number moves on here, so each step calls this exactly once when it succeeds, even
    // if it had nothing to do. A failing step returns without calling it.
    ++b.step;
    std::printf("[%d/%d] %s: ", b.step, kSteps, what);
    // Zero built and zero fresh means that there were no sources at all, as for a game without
    // masks. The caller's extra text still follows.
    if (built + fresh == 0) std::printf("none%s\n", more.c_str());
    else std::printf("%d built, %d up to date%s\n", built, fresh, more.c_str());
    // The commands write messages of their own; flushing makes this line appear before the next
    // step starts, also when stdout is a pipe.
    std::fflush(stdout);
    b.written += built;
    b.fresh += fresh;
}

Status make_folders(const fs::path& install) {
    std::error_code ec;
    // Folders that exist already are no error, so this runs on every build. The steps write
    // straight into these folders and don't create them.
    for (const char* sub : {"0/TXT", "0/MCG", "0/MSK", "0/MSE", "0/SAV", "0/CUR", "0/Mov", "CD/BGM", "CD/KOE"})
        if (fs::create_directories(install / sub, ec); ec)
            return error_at((install / sub).string(), "cannot create the folder: " + ec.message());
    return {};
}

// One output made from its sources by a command. Counts it as built or fresh;
// false when the command failed (it said why).
struct Outcome {
    // A step that makes many files passes one Outcome through all its calls to make and reads the
    // sums at the end.
    int built = 0, fresh = 0;
    bool failed = false;
};

// The inputs decide only whether the output is stale; what the command really reads is in args.
// Both lists must name the same sources, or a change to one of them would go unnoticed.
void make(Outcome& o, const fs::path& out, const std::vector<fs::path>& inputs, Command command,
          const std::vector<std::string>& args) {
    // After one failure the later calls do nothing, so a caller's loop can run to its end and test
    // o.failed once.
    if (o.failed) return;
    if (up_to_date(out, inputs)) {
        ++o.fresh;
        return;
    }
    if (run(command, args) != 0) {
        o.failed = true;
        return;
    }
    ++o.built;
}

// The inputs of an output built with the game's keys: its source, and the key file.
std::vector<fs::path> with_keys(const Build& b, const fs::path& source) {
    // With the key file among the inputs, an edit to game.key makes the scenarios and sounds out
    // of date, although their own sources haven't changed.
    if (!b.has_keys) return {source};
    return {source, b.src / "game.key"};
}

bool game_data(Build& b) {
    Outcome o;
    make(o, b.disc0 / "QUELON34.DAT", {b.src / "game.toml"}, cmd_dat,
         {"dat", "build", (b.src / "game.toml").string(), "-o", (b.disc0 / "QUELON34.DAT").string()});
    if (!o.failed) progress(b, "game data", o.built, o.fresh);
    return !o.failed;
}

bool system_image(Build& b) {
    Outcome o;
    make(o, b.disc0 / "QUELON34.MCG", {b.src / "system.png"}, cmd_sysimage,
         {"sysimage", "build", "-o", (b.disc0 / "QUELON34.MCG").string(), "0,0:" + (b.src / "system.png").string()});
    if (!o.failed) progress(b, "system image", o.built, o.fresh);
    return !o.failed;
}

// The key file is checked as the engine reads it, then copied.
bool key_file(Build& b) {
    // Has to run before scenarios and sounds: both pass disc folder 0 as --game, and the keys are
    // looked up there.
    const fs::path source = b.src / "game.key", out = b.disc0 / kKeyFileName;
    if (!b.has_keys) {
        progress(b, "keys", 0, 0, " (no game.key: the built-in keys)");
        return true;
    }
    if (up_to_date(out, {source})) {
        progress(b, "keys", 0, 1);
        return true;
    }
    // The values read into these two are dropped when the function ends; the reads serve only to
    // check the file before it is copied.
    uint8_t text_key = 0;
    SoundKeys sound_keys = default_sound_keys();
    Result<KeyFile> text = read_text_key_file(source.string(), text_key);
    // Each link runs only if the one before it succeeded and otherwise hands its error on, so
    // copied holds the first failure of the three, and a file that fails a check is never copied.
    Status sound = text ? read_sound_keys_file(source.string(), sound_keys) : Status(text.error());
    Status copied = sound ? copy_file_atomic(source, out) : sound;
    if (!copied) {
        log_line_for("build", copied.message());
        return false;
    }
    progress(b, "keys", 1, 0);
    return true;
}

bool scenarios(Build& b) {
    Outcome o;
    int count = 0;
    for (const fs::path& file : sorted_files(b.src, ".src")) {
        const int n = scenario_number(file);
        // Other .src files, such as notes.src, are passed over without an error and don't count as
        // scenarios.
        if (n < 0) continue;
        ++count;
        // The label file sits beside the scenario under the same name: seen0012.src gives
        // SEEN0012.TXT and SEEN0012.LBL, both from one asm run.
        const fs::path out = b.disc0 / "TXT" / scenario_file_name(n), labels = fs::path(out).replace_extension(".LBL");
        make(o, out, with_keys(b, file), cmd_asm,
             {"asm", "--game", b.disc0.string(), "-o", out.string(), "--labels", labels.string(), file.string()});
    }
    if (o.failed) return false;
    // Pictures, masks and sounds may be missing, but a game without a single scenario stops the
    // build. The count covers files that were already up to date, so an unchanged game passes.
    if (count == 0) {
        log_line_for("build", b.src.string() + ": no story.src or seenNNNN.src to assemble");
        return false;
    }
    progress(b, "scenarios", o.built, o.fresh);
    return true;
}

bool pictures(Build& b) {
    Outcome o;
    // A missing pictures folder gives an empty list, so the step reports "none" and succeeds.
    for (const fs::path& file : sorted_files(b.src / "pictures", ".png")) {
        const fs::path out = b.disc0 / "MCG" / (file.stem().string() + ".mcg");
        make(o, out, {file}, cmd_mcg, {"mcg", "encode", file.string(), "-o", out.string(), "--crop"});
    }
    if (!o.failed) progress(b, "pictures", o.built, o.fresh);
    return !o.failed;
}

bool masks(Build& b) {
    Outcome o;
    for (const fs::path& file : sorted_files(b.src / "masks", ".png")) {
        const fs::path out = b.disc0 / "MSK" / (file.stem().string() + ".msk");
        make(o, out, {file}, cmd_mask, {"mask", "from-png", file.string(), "-o", out.string()});
    }
    if (!o.failed) progress(b, "masks", o.built, o.fresh);
    return !o.failed;
}

bool sounds(Build& b) {
    // One row for each kind of sound: the source folder under sounds, the name given to --group,
    // and the target folder and extension. Effects go into disc folder 0, voices and music onto
    // the CD side.
    struct Group {
        const char* folder;
        const char* group;
        fs::path target;
        const char* ext;
    } groups[] = {
        {"effect", "effect", b.disc0 / "MSE", ".MSE"},
        {"voice", "voice", b.install / "CD" / "KOE", ".KOE"},
        {"bgm", "bgm", b.install / "CD" / "BGM", ".BGM"},
    };
    Outcome o;
    for (const Group& g : groups)
        for (const fs::path& file : sorted_files(b.src / "sounds" / g.folder, ".wav")) {
            const fs::path out = g.target / (file.stem().string() + g.ext);
            make(o, out, with_keys(b, file), cmd_sound,
                 {"sound", "encode", file.string(), "--group", g.group, "--game", b.disc0.string(), "-o", out.string()});
        }
    if (!o.failed) progress(b, "sounds", o.built, o.fresh);
    return !o.failed;
}

// A movie the engine could not open fails the build, naming the file and why.
bool movies(Build& b) {
    int built = 0, fresh = 0;
    // The empty extension takes every regular file in the folder, and the output keeps the full
    // file name, since movies are copied and not converted.
    for (const fs::path& file : sorted_files(b.src / "movies", "")) {
        const fs::path out = b.disc0 / "Mov" / file.filename();
        if (up_to_date(out, {file})) {
            ++fresh;
            continue;
        }
        // Opening the file is the whole test; the decoder is closed again before the copy starts.
        MovieDecoder probe;
        Status opened = probe.open(file.string());
        probe.close();
        const std::string why = opened ? "" : opened.message();
        // The decoder's message may already begin with the path. The test for that prefix keeps
        // the file from being named twice.
        Status copied = opened ? copy_file_atomic(file, out)
                               : Status(Error{(why.rfind(file.string(), 0) == 0 ? why : file.string() + ": " + why) +
                                              " (the engine would not play it)"});
        if (!copied) {
            log_line_for("build", copied.message());
            return false;
        }
        ++built;
    }
    progress(b, "movies", built, fresh);
    return true;
}

bool cursor(Build& b) {
    // Many frames go into one output, so this step calls make once with all the frames as inputs.
    // The sorted file names set the order of the animation.
    const fs::path folder = b.src / "cursor", out = b.disc0 / "CUR" / "QUELON32.ANI";
    const std::vector<fs::path> frames = sorted_files(folder, ".png");
    if (frames.empty()) {
        progress(b, "cursor", 0, 0);
        return true;
    }
    // Read before the age check, so a mistake in cursor.txt stops the build even when the cursor
    // file is up to date.
    Result<CursorSettings> settings = read_cursor_settings(folder / "cursor.txt");
    if (!settings) {
        log_line_for("build", settings.message());
        return false;
    }
    std::vector<fs::path> inputs = frames;
    // The settings file is optional. When it exists it counts as an input, so a new rate or hot
    // spot rebuilds the cursor with unchanged frames.
    if (fs::exists(folder / "cursor.txt")) inputs.push_back(folder / "cursor.txt");
    std::vector<std::string> args = {"cursor", "build"};
    for (const fs::path& f : frames) args.push_back(f.string());
    // A rate of 100 and a hot spot of 3,4 become "--rate 100 --hotspot 3,4".
    args.insert(args.end(), {"--rate", std::to_string(settings->rate_ms), "--hotspot",
                             std::to_string(settings->hot_x) + "," + std::to_string(settings->hot_y), "-o", out.string()});
    Outcome o;
    make(o, out, inputs, cmd_cursor, args);
    if (!o.failed) progress(b, "cursor", o.built, o.fresh);
    return !o.failed;
}

// Disc 1 in the drive: the identity file's bytes 0 and 3 are the disc number.
bool disc_identity(Build& b) {
    const fs::path path = b.install / "CD" / "QUELON34.ENV";
    // A plain array without a closing zero, so sizeof is 4 and exactly four bytes are compared and
    // written.
    const char bytes[] = {1, 'E', 'N', 1};
    std::vector<uint8_t> old;
    // This output has no source file to compare dates with, so its content decides. A missing,
    // unreadable or different file is written again.
    if (read_game_file(path.string(), old) && old == std::vector<uint8_t>(bytes, bytes + sizeof bytes)) {
        progress(b, "disc identity", 0, 1);
        return true;
    }
    if (Status s = write_file_atomic(path.string(), reinterpret_cast<const uint8_t*>(bytes), sizeof bytes); !s) {
        log_line_for("build", s.message());
        return false;
    }
    progress(b, "disc identity", 1, 0);
    return true;
}

bool registry(Build& b) {
    // Depends on the DAT file and so has to come after game_data; a newly built DAT makes the
    // registry file stale.
    const fs::path out = b.install / "registry.reg";
    if (up_to_date(out, {b.disc0 / "QUELON34.DAT"})) {
        progress(b, "registry", 0, 1);
        return true;
    }
    std::error_code ec;
    // The register command starts with no file in place. The error code is ignored, and a file
    // that isn't there is no error for remove.
    fs::remove(out, ec);
    if (run(cmd_register, {"register", "--dat", (b.disc0 / "QUELON34.DAT").string(), "--cd-path", "CD",
                           "--install-koe", "0", "--path", ".", "-o", out.string()}))
        return false;
    progress(b, "registry", 1, 0);
    return true;
}

// Runs the steps in a fixed order over one shared Build. Finished outputs stay after a failure,
// and the next build finds them up to date and goes on from there.
int build_game(const fs::path& src, const fs::path& install) {
    Build b;
    b.src = src;
    b.install = install;
    b.disc0 = install / "0";
    // Decided once, so that the key step, the scenarios and the sounds agree on whether the game
    // has its own keys.
    b.has_keys = fs::is_regular_file(src / "game.key");
    // The comma operator logs the error first and then returns 1.
    if (Status s = make_folders(install); !s) return log_error(s.error()), 1;
    std::printf("building %s into %s\n", src.c_str(), install.c_str());
    // The order matters: keys before scenarios and sounds, game data before the registry. The
    // first step to return false ends the build.
    for (bool (*step)(Build&) : {game_data, system_image, key_file, scenarios, pictures, masks, sounds, movies, cursor,
                                 disc_identity, registry})
        if (!step(b)) {
            log_line_for("build", "stopped; the files built so far are kept");
            return 1;
        }
    if (b.written == 0)
        std::printf("nothing to do: all %d files are up to date\n", b.fresh);
    else
        std::printf("built %d files (%d up to date). Play it: quelon34 --game %s --registry %s\n", b.written, b.fresh,
                    b.disc0.c_str(), (install / "registry.reg").c_str());
    return 0;
}

int run_build(const ParsedOptions& p) {
    const std::string& dir = p.operands[0];
    const std::string out = p.value_or("-o", "");
    // game.toml marks a game's source folder. Testing for it before build_game keeps a mistyped
    // DIR from getting an empty install tree.
    if (!fs::is_regular_file(fs::path(dir) / "game.toml")) {
        log_line_for("build", (fs::path(dir) / "game.toml").string() + ": missing (make a game with qtool new)");
        return 1;
    }
    return build_game(dir, out.empty() ? fs::path(dir) / "install" : fs::path(out));
}

}  // namespace

int cmd_build(int argc, char** argv) { return run_command("build", kCommand, argc, argv, run_build); }

}  // namespace q::tool
